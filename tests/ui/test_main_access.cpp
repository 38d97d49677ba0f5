// The window by keyboard and by screen reader: every control of every window has a name a
// screen reader can say, Tab walks the main window top to bottom and left to right through
// every row's buttons (also a row switched on later) and comes round again, and each window's
// Alt letters are its own.
#include "test_main_fixture.h"
#include "window_access.h"

#include "hash_rows.h"
#include "settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>

namespace {

// The Tab stops met from First on, until the focus comes back to First (Round is then
// true) or gives up.
QWidgetList TabRound(QWidget* first, bool& round) {
  QWidgetList stops{first};
  round = false;
  first->setFocus(Qt::TabFocusReason);
  for (int step = 0; step < 500; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    round = focused == first;
    if (!focused || round || stops.contains(focused)) break;
    stops << focused;
  }
  return stops;
}

// The first widget of Window's focus chain that Tab stops at.
QWidget* FirstTabStop(QWidget* window) {
  for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) return widget;
  return nullptr;
}

// B is met after A reading the window: on a line below, or on the same line to the right.
bool ReadsAfter(const QWidget* a, const QWidget* b) {
  const QRect ra(a->mapTo(a->window(), QPoint(0, 0)), a->size());
  const QRect rb(b->mapTo(b->window(), QPoint(0, 0)), b->size());
  const bool same_line = (rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom()) ||
                         (ra.center().y() >= rb.top() && ra.center().y() <= rb.bottom());
  return same_line ? rb.left() >= ra.right() - 1 : rb.center().y() > ra.center().y();
}

}  // namespace

class WindowAccessTest : public MainWindowTest {
 protected:
  // Shows Window as the user would meet it; Check then sees it as shown.
  void Shown(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  QString ViewerFile() { return MakeFile(QStringLiteral("History.txt"), "1.0 first release\n"); }
};

TEST_F(WindowAccessTest, EveryControlOfEveryWindowHasANameForScreenReaders) {
  StartSession();
  Main->HashText("abc");
  TriggerAction(Main, "ActionToggleMessages");  // the messages list is shown too
  for (const ProgramWindow& window : ProgramWindows(ViewerFile())) {
    ASSERT_NE(window.window, nullptr) << window.name;
    Shown(window.window);
    if (window.window != AppWindows().about) {  // its texts alone: nothing to press or fill in
      EXPECT_FALSE(WindowControls(window.window).isEmpty()) << window.name;
    }
    EXPECT_EQ(UnnamedControls(window.window).join(QStringLiteral(", ")).toStdString(), "") << window.name;
    if (window.window != Main) window.window->hide();
  }
  // The drawn widgets say what they are and what they show.
  QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(Main->ProgressBar());
  EXPECT_EQ(progress->role(), QAccessible::ProgressBar);
  ASSERT_NE(progress->valueInterface(), nullptr);
  Main->ShowProgress(42);
  EXPECT_EQ(progress->valueInterface()->currentValue().toInt(), 42);
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Main->StatusBar());
  EXPECT_EQ(status->role(), QAccessible::StatusBar);
  EXPECT_TRUE(status->text(QAccessible::Value).contains(Main->StatusText()))
      << qPrintable(status->text(QAccessible::Value));
  // A digest field is named for its type, a row's picture button for what it does to which.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Edit("EditSHA256"))->text(QAccessible::Name),
            QStringLiteral("SHA256 digest"));
  auto* copy = Main->findChild<QToolButton*>(QStringLiteral("SB_CopySHA256"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(copy)->text(QAccessible::Name),
            QStringLiteral("Copy to clipboard (SHA256)"));
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(copy)->text(QAccessible::Description).isEmpty());
}

TEST_F(WindowAccessTest, TabWalksEveryRowsButtonsInReadingOrderAlsoForARowSwitchedOnLater) {
  StartSession();
  Main->HashText("abc");
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  const auto CheckRound = [this](const char* when) {
    QWidget* first = FirstTabStop(Main);
    ASSERT_NE(first, nullptr) << when;
    bool round = false;
    const QWidgetList stops = TabRound(first, round);
    EXPECT_TRUE(round) << when << ": Tab does not come round to the first control";
    for (qsizetype i = 1; i < stops.size(); ++i)
      EXPECT_TRUE(ReadsAfter(stops[i - 1], stops[i]))
          << when << ": " << qPrintable(Describe(stops[i - 1])) << " before " << qPrintable(Describe(stops[i]));
    qsizetype previous = -1;
    ForEachHashType([&](HashType type) {
      if (!Main->RowTypes().Contains(type)) return;
      const DigestRow& row = Main->HashRow(type);
      for (QWidget* control :
           std::initializer_list<QWidget*>{row.select, row.check_box, row.edit, row.copy, row.compare}) {
        const qsizetype at = stops.indexOf(control);
        EXPECT_GT(at, previous) << when << ": " << qPrintable(Describe(control));
        previous = std::max(previous, at);
      }
    });
    // The commands of the toolbar come first.
    EXPECT_EQ(Describe(first), QStringLiteral("TB_AddFiles")) << when;
  };
  CheckRound("the ten rows");
  Settings().MoreHashTypes = HashTypeSet{htSHA3_256, htBLAKE3};
  Main->ApplySettings(false);
  ASSERT_TRUE(Main->HashRow(htSHA3_256).copy->isVisible());
  CheckRound("with SHA3-256 and BLAKE3 switched on");
}

// Radio is one of a group whose checked choice Tab stops at; the arrow keys move within it.
bool RadioOfAGroupReached(const QWidget* control, const QWidgetList& stops) {
  const auto* radio = qobject_cast<const QRadioButton*>(control);
  if (!radio) return false;
  for (const QWidget* stop : stops)
    if (const auto* other = qobject_cast<const QRadioButton*>(stop);
        other && (radio->group() ? other->group() == radio->group() : other->parentWidget() == radio->parentWidget()))
      return true;
  return false;
}

// In every window Tab comes round through all of its controls that can be used: nothing
// is left to the mouse (its texts and the drawn bars aside; of a group of radio buttons,
// the chosen one).
TEST_F(WindowAccessTest, TabReachesEveryControlOfEveryWindow) {
  StartSession();
  Main->HashText("abc");
  TriggerAction(Main, "ActionToggleMessages");
  for (const ProgramWindow& window : ProgramWindows(ViewerFile())) {
    Shown(window.window);
    window.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window)) << window.name;
    QWidget* first = FirstTabStop(window.window);
    if (window.window == AppWindows().about) {  // its texts alone
      EXPECT_EQ(first, nullptr);
      window.window->hide();
      continue;
    }
    ASSERT_NE(first, nullptr) << window.name;
    bool round = false;
    const QWidgetList stops = TabRound(first, round);
    EXPECT_TRUE(round) << window.name;
    QStringList missed;
    for (QWidget* control : WindowControls(window.window))
      if (control->isEnabled() && !qobject_cast<QLabel*>(control) && !dynamic_cast<DrawnProgressBar*>(control) &&
          !dynamic_cast<StatusPanels*>(control) && !stops.contains(control) && !RadioOfAGroupReached(control, stops))
        missed << Describe(control);
    EXPECT_EQ(missed.join(QStringLiteral(", ")).toStdString(), "") << window.name;
    // Read as a ring, the stops go back up once only: from the last control to the first
    // (where the window starts, as the hash-text window does in its text, may differ).
    QStringList backwards;
    for (qsizetype i = 0; i < stops.size(); ++i)
      if (const QWidget* next = stops[(i + 1) % stops.size()]; !ReadsAfter(stops[i], next))
        backwards << Describe(stops[i]) + QStringLiteral(" > ") + Describe(next);
    EXPECT_LE(backwards.size(), 1) << window.name << ": " << backwards.join(QStringLiteral(", ")).toStdString();
    if (window.window != Main) window.window->hide();
  }
}

// A flat picture button with the focus shows it: a ring in the highlight colour at its edge,
// which it does not draw without the focus.
TEST_F(WindowAccessTest, ARowsCopyButtonWithTheFocusShowsARing) {
  StartSession();
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  QToolButton* copy = Main->HashRow(htSHA256).copy;
  const QColor highlight = copy->palette().color(QPalette::Highlight);
  const auto EdgeIsHighlight = [&] {
    const QImage picture = copy->grab().toImage();
    const QColor edge = picture.pixelColor(picture.width() / 2, static_cast<int>(1 * copy->devicePixelRatioF()));
    return std::abs(edge.red() - highlight.red()) + std::abs(edge.green() - highlight.green()) +
               std::abs(edge.blue() - highlight.blue()) <
           60;
  };
  Main->HashRow(htSHA256).check_box->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(EdgeIsHighlight());
  copy->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(copy->hasFocus());
  EXPECT_TRUE(EdgeIsHighlight());
}

TEST_F(WindowAccessTest, EachWindowsAltLettersAreItsOwn) {
  StartSession();
  for (const ProgramWindow& window : ProgramWindows(ViewerFile())) {
    Shown(window.window);
    EXPECT_EQ(SharedMnemonics(window.window).join(QStringLiteral("; ")).toStdString(), "") << window.name;
    if (window.window != Main) {
      EXPECT_EQ(CaptionsWithoutMnemonic(window.window).join(QStringLiteral("; ")).toStdString(), "") << window.name;
      window.window->hide();
    }
  }
  // The letter works: Alt and the letter of the settings' Cancel presses it.
  QWidget* settings = AppWindows().settings_dialog;
  Shown(settings);
  settings->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
  auto* cancel = settings->findChild<QPushButton*>(QStringLiteral("BB_Cancel"));
  bool pressed = false;
  QObject::connect(cancel, &QPushButton::clicked, [&] { pressed = true; });
  QTest::keyClick(settings, CaptionMnemonic(cancel->text()).toLatin1(), Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return pressed; }, 2000)) << qPrintable(cancel->text());  // an animated click
  settings->hide();
}

// A letter two captions mark (as a translation may) stays with the first; the second, and
// a caption without one, take letters of their own; a label that names no field is left
// alone.
TEST(WindowMnemonics, ALetterMarkedTwiceStaysWithTheFirstAndTheOthersGetTheirOwn) {
  QDialog dialog;
  auto* save = new QPushButton(QStringLiteral("&Save"), &dialog);
  auto* skip = new QPushButton(QStringLiteral("&Skip"), &dialog);
  auto* stay = new QCheckBox(QStringLiteral("Stay on top"), &dialog);
  auto* field_label = new QLabel(QStringLiteral("Target:"), &dialog);
  field_label->setBuddy(new QLineEdit(&dialog));
  auto* plain_label = new QLabel(QStringLiteral("Tip"), &dialog);
  AssignWindowMnemonics(&dialog);
  EXPECT_EQ(save->text(), QStringLiteral("&Save"));
  EXPECT_EQ(skip->text(), QStringLiteral("S&kip"));
  EXPECT_EQ(stay->text(), QStringLiteral("Stay &on top"));
  EXPECT_EQ(field_label->text(), QStringLiteral("&Target:"));
  EXPECT_EQ(plain_label->text(), QStringLiteral("Tip"));  // it would show the "&"
}
