// The About box on the real window: its texts from the version information, the band's
// size and colour, the right-click on any part of the band that copies the one-line
// version statement (and the other buttons that do not), and Escape hiding the box.
#include "about_dialog.h"
#include "version_info.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <ostream>

namespace {

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    About.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&About));
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
  }
  QString LabelText(const char* Name) {
    auto* Label = About.findChild<QLabel*>(QLatin1String(Name));
    EXPECT_NE(Label, nullptr) << Name;
    return Label ? Label->text() : QString();
  }

  AboutDialog About;
};

TEST_F(AboutTest, ShowsNameVersionAndReleaseDate) {
  EXPECT_EQ(About.objectName(), QStringLiteral("FormAbout"));
  EXPECT_EQ(About.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(LabelText("Label_Title"), QStringLiteral("Digestor"));
  EXPECT_EQ(LabelText("Label_Version"), QStringLiteral("Version: 4.1"));
  EXPECT_EQ(LabelText("Label_Date"), QStringLiteral("Date: 2020-09-03"));
  auto* Title = About.findChild<QLabel*>(QStringLiteral("Label_Title"));
  EXPECT_EQ(Title->font().pixelSize(), 29);
  auto* Icon = About.findChild<QLabel*>(QStringLiteral("Image_Icon"));
  ASSERT_NE(Icon, nullptr);
  EXPECT_FALSE(Icon->pixmap().isNull());
  EXPECT_EQ(Icon->size(), QSize(82, 79));
}

TEST_F(AboutTest, FixedSizeWithAWhiteHeaderBandAndItsRule) {
  EXPECT_EQ(About.width(), 353);
  EXPECT_GE(About.height(), 321);
  EXPECT_EQ(About.minimumSize(), About.maximumSize());
  auto* Header = About.findChild<QWidget*>(QStringLiteral("Panel_Header"));
  ASSERT_NE(Header, nullptr);
  EXPECT_EQ(Header->geometry(), QRect(0, 0, 353, 97));
  const QImage Band = Header->grab().toImage();
  EXPECT_EQ(Band.pixelColor(Band.width() - 3, 3), QColor(Qt::white));
  auto* Bevel = About.findChild<QWidget*>(QStringLiteral("Bevel_Header"));
  ASSERT_NE(Bevel, nullptr);
  EXPECT_EQ(Bevel->y(), Header->geometry().bottom() + 1);
  EXPECT_EQ(Bevel->width(), 353);
}

// The algorithm names of the table and the other texts fit whole: no label is cut to less than the
// height its wrapped text needs.
TEST_F(AboutTest, EveryTextFitsItsLabel) {
  for (const QLabel* Label : About.findChildren<QLabel*>()) {
    if (!Label->wordWrap() || Label->text().isEmpty()) continue;
    EXPECT_GE(Label->height(), Label->heightForWidth(Label->width())) << qPrintable(Label->objectName());
  }
}

struct ClickCase {
  const char* Label;
  const char* Target;  // a part of the band
  Qt::MouseButton Button;
  bool Copies;
};

void PrintTo(const ClickCase& C, std::ostream* Os) { *Os << C.Label; }

class AboutClickTest : public AboutTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AboutClickTest, OnlyTheRightButtonCopiesTheVersionStatement) {
  const ClickCase& C = GetParam();
  auto* Target = About.findChild<QWidget*>(QLatin1String(C.Target));
  ASSERT_NE(Target, nullptr);
  // Clicks land where a person would click; the band's parts pass them to the band.
  QWidget* Receiver = About.childAt(Target->mapTo(&About, Target->rect().center()));
  ASSERT_NE(Receiver, nullptr);
  QTest::mouseClick(Receiver, C.Button, {}, Receiver->mapFrom(&About, Target->mapTo(&About, Target->rect().center())));
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            C.Copies ? QStringLiteral("Digestor 4.1 (2020-09-03)") : QStringLiteral("untouched"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, AboutClickTest,
                         ::testing::Values(ClickCase{"RightOnBand", "Panel_Header", Qt::RightButton, true},
                                           ClickCase{"RightOnTitle", "Label_Title", Qt::RightButton, true},
                                           ClickCase{"RightOnIcon", "Image_Icon", Qt::RightButton, true},
                                           ClickCase{"LeftOnBand", "Panel_Header", Qt::LeftButton, false},
                                           ClickCase{"MiddleOnBand", "Panel_Header", Qt::MiddleButton, false},
                                           ClickCase{"RightBelowBand", "Label_Description", Qt::RightButton, false}),
                         [](const ::testing::TestParamInfo<ClickCase>& Info) { return std::string(Info.param.Label); });

// The keyboard copies the version as a right-click on the band does.
TEST_F(AboutTest, CtrlCCopiesTheVersionStatement) {
  About.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&About));
  QTest::keyClick(&About, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Digestor 4.1 (2020-09-03)"));
}

TEST_F(AboutTest, VersionStatementFollowsTheVersionText) {
  EXPECT_EQ(AboutDialog::VersionStatement(),
            QString::fromStdString("Digestor " + VersionText() + " (" + ReleaseDateText() + ")"));
  About.CopyVersionToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Digestor 4.1 (2020-09-03)"));
}

TEST_F(AboutTest, EscapeHidesAndShowingAgainReusesTheBox) {
  QTest::keyClick(&About, Qt::Key_Escape);
  EXPECT_FALSE(About.isVisible());
  About.show();
  EXPECT_TRUE(About.isVisible());
  EXPECT_EQ(LabelText("Label_Version"), QStringLiteral("Version: 4.1"));
}

}  // namespace
