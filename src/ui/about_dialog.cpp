/*
 * Builds a non-modal About box: a coloured header band with icon, title, version and date, and a
 * body of descriptive labels below. The constructor creates the widgets without text, lets
 * TranslateWindow fill them and only then fixes the window's size, because the height depends on
 * the texts. Two routes lead to CopyVersionToClipboard: the event filter on the band, through
 * HeaderReleased, and the Copy shortcut. Escape hides the dialog, and a later show keeps its
 * position because centring happens only once.
 */
#include "about_dialog.h"

#include "center_window.h"
#include "hash_types.h"
#include "icons.h"
#include "resource_strings.h"
#include "verdict_colors.h"
#include "version_info.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace {

// The client width is final, while the height is a lower limit that the constructor raises for
// longer texts.
constexpr int kClientWidth = 353;
constexpr int kClientHeight = 321;
constexpr int kHeaderHeight = 97;
// The box fills the band between the layout's margins: 97 - 9 - 9 = 79 high. The 64 pixel icon is
// centred in it, with (82 - 64) / 2 = 9 pixels free on the left and right.
constexpr int kIconBoxWidth = 82;
constexpr int kIconBoxHeight = 79;
constexpr int kIconSize = 64;
constexpr int kTitlePixelSize = 29;

// Text colour between the palette's text and background: quieter, still easy to read.
QColor Muted(const QPalette& palette, double amount) {
  // An amount of 0 gives the text colour and 1 the background. Adding 0.5 before the cast rounds
  // to the nearest value: black text on a 240 background at 0.35 gives 84.
  const QColor text = palette.color(QPalette::WindowText);
  const QColor back = palette.color(QPalette::Window);
  auto mix = [amount](int a, int b) { return static_cast<int>(a + (b - a) * amount + 0.5); };
  return QColor(mix(text.red(), back.red()), mix(text.green(), back.green()), mix(text.blue(), back.blue()));
}

// The label starts without text; TranslateWindow supplies it.
QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormAbout"));
  setModal(false);

  // The header band: white on a light palette, near black on a dark one (verdict_colors.h),
  // with a rule along its foot.
  panel_header_ = new QWidget(this);
  panel_header_->setObjectName(QStringLiteral("Panel_Header"));
  panel_header_->setFixedHeight(kHeaderHeight);
  // A plain child widget does not paint its own background by default; without this the palette's
  // Window colour set below would not show.
  panel_header_->setAutoFillBackground(true);
  const TextColors& header_colors = ColorsFor(palette()).about_header;
  // The labels placed in the band inherit its WindowText colour, so they need no palette of their
  // own.
  QPalette header = panel_header_->palette();
  header.setColor(QPalette::Window, header_colors.background);
  header.setColor(QPalette::WindowText, header_colors.text);
  panel_header_->setPalette(header);

  image_icon_ = NewLabel(panel_header_, "Image_Icon");
  image_icon_->setFixedSize(kIconBoxWidth, kIconBoxHeight);
  image_icon_->setAlignment(Qt::AlignCenter);
  label_title_ = NewLabel(panel_header_, "Label_Title");
  QFont title_font = label_title_->font();
  // Given in pixels, not points, so that the title keeps its proportion to the band's fixed height
  // whatever the font resolution.
  title_font.setPixelSize(kTitlePixelSize);
  title_font.setWeight(QFont::DemiBold);
  label_title_->setFont(title_font);
  label_version_ = NewLabel(panel_header_, "Label_Version");
  label_date_ = NewLabel(panel_header_, "Label_Date");
  // A click on any part of the band is a click on the band.
  for (QWidget* child : {static_cast<QWidget*>(image_icon_), static_cast<QWidget*>(label_title_),
                         static_cast<QWidget*>(label_version_), static_cast<QWidget*>(label_date_)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  panel_header_->installEventFilter(this);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Equal stretches above and below keep the three lines centred vertically in the band.
  texts->addStretch(1);
  texts->addWidget(label_title_);
  texts->addSpacing(2);
  texts->addWidget(label_version_);
  texts->addWidget(label_date_);
  texts->addStretch(1);
  auto* header_layout = new QHBoxLayout(panel_header_);
  header_layout->setContentsMargins(8, 9, 16, 9);
  header_layout->setSpacing(10);
  header_layout->addWidget(image_icon_, 0, Qt::AlignVCenter);
  header_layout->addLayout(texts, 1);

  bevel_header_ = new QFrame(this);
  bevel_header_->setObjectName(QStringLiteral("Bevel_Header"));
  bevel_header_->setFrameShape(QFrame::HLine);
  bevel_header_->setFrameShadow(QFrame::Sunken);

  // Below the band: what the program is, whose it is and what it is built with.
  label_description_ = NewLabel(this, "Label_Description");
  label_algorithms_ = NewLabel(this, "Label_Algorithms");
  label_copyright_ = NewLabel(this, "Label_Copyright");
  label_qt_ = NewLabel(this, "Label_Qt");
  label_copy_hint_ = NewLabel(this, "Label_CopyHint");
  // Wrapping makes the height of these labels depend on their width, which is what heightForWidth
  // at the end of the constructor measures.
  for (QLabel* label : {label_description_, label_algorithms_, label_qt_, label_copy_hint_}) label->setWordWrap(true);
  // The larger amount lies nearer the background, so the hint is fainter than the list of
  // algorithms. Each colour is mixed from the label's own palette and therefore follows a light or
  // dark theme at construction.
  for (auto [label, amount] : {std::pair{label_algorithms_, 0.35}, std::pair{label_copy_hint_, 0.45}}) {
    QPalette quiet = label->palette();
    quiet.setColor(QPalette::WindowText, Muted(quiet, amount));
    label->setPalette(quiet);
  }
  for (QLabel* label : {label_description_, label_copyright_, label_qt_})
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(20, 14, 20, 14);
  body->setSpacing(6);
  body->addWidget(label_description_);
  body->addWidget(label_algorithms_);
  body->addSpacing(10);
  body->addWidget(label_copyright_);
  body->addWidget(label_qt_);
  // Takes up the spare height, which keeps the hint at the foot of the window.
  body->addStretch(1);
  body->addWidget(label_copy_hint_);

  auto* layout = new QVBoxLayout(this);
  // No margins here, so that the band and its rule reach the window's edges; the body brings its
  // own.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_header_);
  layout->addWidget(bevel_header_);
  layout->addLayout(body, 1);

  // The keyboard's way to what a right-click on the band does.
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &AboutDialog::CopyVersionToClipboard);

  // Must come before the size is fixed, since empty labels would measure too low. If the layout
  // needs 300 pixels at this width the window gets 321, and if it needs 360 it gets 360.
  TranslateWindow();
  // The designed size, taller where the texts need it: the list of algorithms has grown,
  // and a translation may be longer than the English.
  setFixedSize(kClientWidth, std::max(kClientHeight, layout->heightForWidth(kClientWidth)));
}

// Every text is replaced, not added to, so the method can run again at any time after the
// constructor has created the labels.
void AboutDialog::TranslateWindow() {
  setWindowTitle(WindowText("TFormAbout.Caption", "About"));
  // The picture is drawn for the screen's scale factor, so it stays sharp at 200 %.
  image_icon_->setPixmap(AppIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
  label_title_->setText(WindowText("TFormAbout.Label_Title.Caption", "Digestor"));
  // Only the word in front is translated; the version, like the date below, is appended as it is.
  label_version_->setText(WindowText("TFormAbout.Label_Version.Caption", "Version:") + QLatin1Char(' ') +
                          QString::fromStdString(VersionText()));
  label_date_->setText(WindowText("TFormAbout.Label_Date.Caption", "Date:") + QLatin1Char(' ') +
                       QString::fromStdString(ReleaseDateText()));
  label_description_->setText(WindowText(
      "TFormAbout.Label_Description.Caption",
      "Computes checksums and message digests of files, folders and typed text, and writes SFV and md5sum-style "
      "verification files."));
  // The English text lists the hash-type table's names.
  static const QByteArray algorithms = QString::fromStdString(HashTypesToString(EveryHashType()))
                                           .replace(QLatin1Char(','), QStringLiteral(", "))
                                           .toLatin1();
  // The list is built on the first call and kept in a static, so the pointer passed here stays
  // valid. The space put after each comma ("A,B" becomes "A, B") gives the label places to wrap.
  label_algorithms_->setText(WindowText("TFormAbout.Label_Algorithms.Caption", algorithms.constData()));
  label_copyright_->setText(WindowText("TFormAbout.Label_Copyright.Caption", "Copyright \u00A9 2020 Quarnel"));
  // qVersion() names the Qt library loaded at run time, which may differ from the one the program
  // was compiled against.
  label_qt_->setText(FormatText(WindowText("TFormAbout.Label_Qt.Caption",
                                           "Built with Qt %s, used under the GNU Lesser General Public License "
                                           "version 3."),
                                {QString::fromLatin1(qVersion())}));
  label_copy_hint_->setText(
      WindowText("TFormAbout.Label_CopyHint.Caption", "Right-click the header to copy the version to the clipboard."));
}

// Built without WindowText, so the copied line reads the same in every interface language.
QString AboutDialog::VersionStatement() {
  return QString::fromStdString("Digestor " + VersionText() + " (" + ReleaseDateText() + ")");
}

void AboutDialog::CopyVersionToClipboard() { QGuiApplication::clipboard()->setText(VersionStatement()); }

// Other buttons do nothing here, though the event filter has already consumed their release.
void AboutDialog::HeaderReleased(Qt::MouseButton button) {
  if (button == Qt::RightButton) CopyVersionToClipboard();
}

// The type is checked before the cast, because only mouse events may be treated as QMouseEvent.
// Returning true stops the release at the band; all other events take the normal route.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_header_ && event->type() == QEvent::MouseButtonRelease) {
    HeaderReleased(static_cast<QMouseEvent*>(event)->button());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog would answer Escape with reject(), which also sets a result and emits signals. Here the
// window is merely hidden and can be shown again.
void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored, and must not move the dialog. The flag limits centring to the first show by the
// program, so a place the user chose later is kept.
void AboutDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !shown_before_) {
    shown_before_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(event);
}
