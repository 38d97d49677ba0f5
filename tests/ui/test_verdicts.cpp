// Verdicts anyone can read: each verdict is a symbol and a word wherever it is shown (the
// messages, the log viewer, the compare marks), the copied and exported texts keep their
// words alone, the windows follow a dark desktop, and every verdict colour passes WCAG AA
// on the light and on the dark palette.
#include "about_dialog.h"
#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "log_viewer.h"
#include "message_list.h"
#include "palette_scheme.h"
#include "path_codec.h"
#include "settings.h"
#include "verdict_colors.h"
#include "verdict_marks.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// --- the contrast formula -----------------------------------------------------------

TEST(VerdictContrast, TheFormulaGivesWcagsFiguresEitherWayRound) {
  // The figures are rounded to two decimals. WCAG divides the lighter luminance plus 0.05 by the
  // darker plus 0.05, so white against black is 1.05 / 0.05 = 21 and a colour against itself is 1.
  // The two greys one step apart lie on either side of the 4.5 that AA asks for.
  const struct {
    QColor a, b;
    double ratio;
  } kCases[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::white, 1.0},
      {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},  // the lightest grey that passes AA on white
      {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
      {QColor(0xFF, 0x00, 0x00), Qt::white, 4.00},
      {QColor(0x00, 0x00, 0xFF), Qt::black, 2.44},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
    // The table names the darker colour first in some rows and the lighter in others, so the
    // function has to sort the two itself; swapping the arguments must not turn a ratio into its
    // inverse.
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
  // A middle grey checks the sRGB curve, which black and white cannot: 0x80 is 128 / 255 = 0.502
  // as a plain fraction but 0.2159 once linearised.
  EXPECT_NEAR(RelativeLuminance(QColor(0x80, 0x80, 0x80)), 0.2159, 0.0001);
}

// Every text colour of the table on every background it is written on.
std::vector<std::pair<std::string, TextColors>> TextPairs(const VerdictColors& c) {
  // These three bring a background of their own, so each is measured once, against that.
  std::vector<std::pair<std::string, TextColors>> pairs = {
      {"warning message", c.warning_message},
      {"error message", c.error_message},
      {"About header", c.about_header},
  };
  // Verdict words and the banner are written on the window's own base, which varies. Contrast
  // grows as two luminances move apart, so for a text that is lighter or darker than both ends,
  // passing at the two ends covers the bases between them.
  for (const QColor& base : {c.lightest_base, c.darkest_base}) {
    // cvPending is left out because it has no word to colour. Four verdicts and the banner on two
    // bases, with the three pairs above, make 13 pairs for each scheme.
    for (CheckVerdict v : {cvOK, cvFailed, cvMissing, cvUnreadable})
      pairs.push_back({VerdictText(v).toStdString() + " on " + base.name().toStdString(), {VerdictColor(c, v), base}});
    pairs.push_back({"banner on " + base.name().toStdString(), {c.banner, base}});
  }
  return pairs;
}

TEST(VerdictContrast, EveryVerdictTextPassesAaOnTheLightAndTheDarkPalette) {
  for (ColorScheme scheme : {ColorScheme::kLight, ColorScheme::kDark}) {
    for (const auto& [what, pair] : TextPairs(ColorsFor(scheme))) {
      SCOPED_TRACE((scheme == ColorScheme::kDark ? "dark: " : "light: ") + what);
      // An invalid QColor has the components of black and could pass the ratio on a light
      // background, so validity is settled first.
      ASSERT_TRUE(pair.text.isValid() && pair.background.isValid());
      EXPECT_GE(ContrastRatio(pair.text, pair.background), kMinimumTextContrast);
    }
  }
  // The bases the verdict words are written on lie between the table's two: the dark
  // palette's own and Fusion's light one.
  const QPalette dark = DarkPalette();
  const QPalette light = QApplication::style()->standardPalette();
  // This ties the table to the real palettes: the pairs above were measured at the table's two
  // ends, which says nothing about a Base or Window colour outside them. If a palette changes, the
  // ends have to move with it.
  for (const auto& [palette, scheme] : {std::pair{dark, ColorScheme::kDark}, std::pair{light, ColorScheme::kLight}}) {
    const VerdictColors& c = ColorsFor(scheme);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
      const double l = RelativeLuminance(palette.color(role));
      // The slack of 1e-9 lets a palette colour that equals one of the ends pass in spite of
      // rounding.
      EXPECT_LE(l, RelativeLuminance(c.lightest_base) + 1e-9);
      EXPECT_GE(l, RelativeLuminance(c.darkest_base) - 1e-9);
    }
  }
}

TEST(VerdictContrast, TheDarkPalettesTextsPassAaOnTheirBackgrounds) {
  const QPalette p = DarkPalette();
  // Text roles are paired with the backgrounds they appear on, so a role such as Text or
  // PlaceholderText has to pass on more than one. A new pairing in the interface needs its own row
  // here.
  const struct {
    QPalette::ColorRole text, background;
  } kPairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::HighlightedText, QPalette::Highlight},
      {QPalette::ToolTipText, QPalette::ToolTipBase},
      {QPalette::PlaceholderText, QPalette::Base},
      {QPalette::PlaceholderText, QPalette::Window},
      {QPalette::Link, QPalette::Base},
      {QPalette::LinkVisited, QPalette::Base},
  };
  for (const auto& pair : kPairs) {
    // The roles are printed as their enum numbers: "0 on 10" is WindowText on Window.
    SCOPED_TRACE(std::to_string(pair.text) + " on " + std::to_string(pair.background));
    // The colours are read from the Active group by name; the Inactive and Disabled groups are not
    // measured here.
    EXPECT_GE(ContrastRatio(p.color(QPalette::Active, pair.text), p.color(QPalette::Active, pair.background)),
              kMinimumTextContrast);
  }
  // Both directions are checked, since a function that gave one fixed answer would satisfy either
  // line alone.
  EXPECT_TRUE(IsDarkPalette(p));
  EXPECT_FALSE(IsDarkPalette(QApplication::style()->standardPalette()));
}

// --- the palette decision -----------------------------------------------------------

TEST(PaletteScheme, TheDesktopsPaletteAndItsThemesDecideLightOrDark) {
  const QColor light_window(0xEF, 0xEF, 0xEF), dark_text(0x10, 0x10, 0x10);
  const QColor dark_window(0x2D, 0x2D, 0x2D), light_text(0xEE, 0xEE, 0xEE);
  using S = ColorScheme;
  using P = PaletteSource;
  // The rows fix the precedence: a recognised forced value beats the theme names, and a dark theme
  // name beats a light palette. An own palette is chosen just where the platform's does not
  // already suit the scheme: forced "light" gives kOwnLight over a dark window but kPlatform over
  // a light one.
  const struct {
    const char* what;
    // In order: window colour, text colour, QT_QPA_PLATFORMTHEME, GTK_THEME and the forced scheme.
    // The last three are all strings, so a swapped pair would still compile.
    PaletteSchemeInputs inputs;
    PaletteChoice choice;
  } kCases[] = {
      {"a light desktop", {light_window, dark_text, "", "", ""}, {S::kLight, P::kPlatform}},
      {"a dark platform palette", {dark_window, light_text, "gtk3", "", ""}, {S::kDark, P::kPlatform}},
      {"GTK_THEME=Adwaita:dark, palette light",
       {light_window, dark_text, "gtk3", "Adwaita:dark", ""},
       {S::kDark, P::kOwnDark}},
      {"GTK_THEME=Adwaita-dark", {light_window, dark_text, "", "Adwaita-dark", ""}, {S::kDark, P::kOwnDark}},
      {"a dark variant in QT_QPA_PLATFORMTHEME",
       {light_window, dark_text, "gtk3:dark", "", ""},
       {S::kDark, P::kOwnDark}},
      {"case and blanks", {light_window, dark_text, "", " ADWAITA:Dark ", ""}, {S::kDark, P::kOwnDark}},
      {"a light theme named", {light_window, dark_text, "gtk3", "Adwaita", ""}, {S::kLight, P::kPlatform}},
      {"a theme with dark in the middle", {light_window, dark_text, "", "Darkish-Blue", ""}, {S::kLight, P::kPlatform}},
      {"GTK_THEME dark, palette already dark",
       {dark_window, light_text, "gtk3", "Adwaita:dark", ""},
       {S::kDark, P::kPlatform}},
      {"forced dark on a light desktop", {light_window, dark_text, "", "", "dark"}, {S::kDark, P::kOwnDark}},
      {"forced light on a dark desktop",
       {dark_window, light_text, "", "Adwaita:dark", "Light"},
       {S::kLight, P::kOwnLight}},
      {"forced light on a light desktop",
       {light_window, dark_text, "", "Adwaita:dark", "light"},
       {S::kLight, P::kPlatform}},
      {"an unknown forced value is ignored", {light_window, dark_text, "", "", "purple"}, {S::kLight, P::kPlatform}},
      {"no palette known", {QColor(), QColor(), "", "", ""}, {S::kLight, P::kPlatform}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const PaletteChoice got = DecidePaletteScheme(c.inputs);
    EXPECT_EQ(got.scheme, c.choice.scheme);
    EXPECT_EQ(got.source, c.choice.source);
  }
}

// --- the verdicts in the messages ---------------------------------------------------

TEST(VerdictMessages, AVerdictLineShowsItsSymbolAndTheCopyKeepsTheWords) {
  // The verdict is recognised by the start of the text, colon and blank included, and not by the
  // message kind: mkError appears with cvFailed, cvUnreadable and cvPending. Here cvPending means
  // that the line carries no verdict, as in the summary, which merely mentions "failed".
  const struct {
    MessageKind kind;
    const char* text;
    const char* shown;  // after the time stamp
    CheckVerdict verdict;
  } kCases[] = {
      {mkError, "FAILED: a.iso", "\u2717 FAILED: a.iso", cvFailed},
      {mkWarning, "MISSING: b.iso", "? MISSING: b.iso", cvMissing},
      {mkError, "UNREADABLE: c.iso (Permission denied)", "! UNREADABLE: c.iso (Permission denied)", cvUnreadable},
      {mkInfo, "Verified 3 files: 0 OK, 2 failed, 1 missing", "Verified 3 files: 0 OK, 2 failed, 1 missing", cvPending},
      {mkWarning, "File not found", "File not found", cvPending},
      {mkError, "FAILED to start", "FAILED to start", cvPending},  // not the verdict's "FAILED: "
  };
  MessageListModel model;
  QString copied;
  // All messages are added before any is checked, so a row number equals its index in the table
  // and the plain line added next becomes row 6. The fixed time makes the stamp predictable.
  for (const auto& c : kCases) model.AddMessage(c.kind, QString::fromUtf8(c.text), QTime(12, 34, 56));
  model.AddMessageLine(QStringLiteral("FAILED: a plain line is no verdict"));
  for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
    SCOPED_TRACE(kCases[i].text);
    EXPECT_EQ(model.Messages().Line(i).verdict, kCases[i].verdict);
    EXPECT_EQ(model.index(i).data().toString(), QStringLiteral("[12:34:56] ") + QString::fromUtf8(kCases[i].shown));
    // The expected copy is built from the text and not from the shown form, so a symbol leaking
    // into the clipboard fails the comparison below. Each line, the last included, ends in CR LF.
    copied += QStringLiteral("[12:34:56] ") + QString::fromUtf8(kCases[i].text) + QStringLiteral("\r\n");
  }
  EXPECT_EQ(model.index(6).data().toString(), QStringLiteral("FAILED: a plain line is no verdict"));
  copied += QStringLiteral("FAILED: a plain line is no verdict\r\n");
  EXPECT_EQ(model.Messages().CopyText(), copied);
}

// --- the verdicts in the log viewer -------------------------------------------------

class ViewerVerdicts : public ::testing::Test {
 protected:
  // The settings are reset before the viewer is built, so nothing an earlier test stored can shape
  // its columns or rows.
  void SetUp() override {
    Settings().SetDefaults();
    viewer_ = std::make_unique<LogViewer>(nullptr, nullptr);
  }
  void TearDown() override {
    // files_ is declared after viewer_ and would therefore be destroyed before it. Resetting here
    // ends the viewer while the files it was given still exist.
    viewer_.reset();
    Settings().SetDefaults();
  }
  void Add(const char* path, CheckVerdict verdict) {
    files_.push_back(std::make_unique<HashedFile>(PathToNativeString(QString::fromLatin1(path))));
    // The file has to be added first, because SetVerdict then refers to it by the same object.
    viewer_->AddFile(*files_.back());
    viewer_->SetVerdict(*files_.back(), verdict);
  }
  // The tests count rows in the order of their Add calls.
  QModelIndex VerdictCell(int row) const { return viewer_->Model().index(row, LogModel::kColVerdict); }

  std::unique_ptr<LogViewer> viewer_;
  // Held by pointer so that a HashedFile keeps its address when the vector grows; the viewer is
  // handed references to them.
  std::vector<std::unique_ptr<HashedFile>> files_;
};

TEST_F(ViewerVerdicts, EachVerdictShowsItsSymbolAndWordWhileTheExportKeepsTheWord) {
  const struct {
    const char* path;
    CheckVerdict verdict;
    const char* shown;
    const char* exported;
  } kCases[] = {
      {"/plain", cvPending, "", ""},
      {"/ok", cvOK, "\u2713 OK", "OK"},
      {"/failed", cvFailed, "\u2717 FAILED", "FAILED"},
      {"/missing", cvMissing, "? MISSING", "MISSING"},
      {"/unreadable", cvUnreadable, "! UNREADABLE", "UNREADABLE"},
  };
  for (const auto& c : kCases) Add(c.path, c.verdict);
  LogModel& model = viewer_->Model();
  for (int row = 0; row < static_cast<int>(std::size(kCases)); ++row) {
    SCOPED_TRACE(kCases[row].path);
    // One verdict is read in three ways: the display data has the symbol, while the cell text and
    // the tab-separated line have the word alone. For "/failed" the first gives the cross and
    // "FAILED", the other two just "FAILED". Section 3 counts from zero, so it is the fourth
    // field.
    EXPECT_EQ(VerdictCell(row).data().toString(), QString::fromUtf8(kCases[row].shown));
    EXPECT_EQ(model.Cell(row, LogModel::kColVerdict), QLatin1String(kCases[row].exported));
    EXPECT_EQ(model.BuildRowLine(row).section(QLatin1Char('\t'), 3, 3), QLatin1String(kCases[row].exported));
  }
  // The column is sized for what it shows.
  EXPECT_EQ(model.LongestCell(LogModel::kColVerdict), QStringLiteral("! UNREADABLE"));
}

TEST_F(ViewerVerdicts, UnderTheDarkPaletteTheVerdictColoursChangeAndKeepTheirContrast) {
  Add("/ok", cvOK);
  Add("/failed", cvFailed);
  Add("/missing", cvMissing);
  Add("/unreadable", cvUnreadable);
  // The colours are fetched anew at each call, so the same four rows can be compared before and
  // after the palette changes.
  const auto colours = [&] {
    std::vector<QColor> c;
    for (int row = 0; row < 4; ++row) c.push_back(VerdictCell(row).data(Qt::ForegroundRole).value<QColor>());
    return c;
  };
  viewer_->setPalette(QApplication::style()->standardPalette());
  const std::vector<QColor> light = colours();
  viewer_->setPalette(DarkPalette());
  const std::vector<QColor> dark = colours();
  // Taken from the list view and not from DarkPalette(), so the contrast is measured on the base
  // the list really has after the viewer's palette was set.
  const QColor dark_base = viewer_->ListView()->palette().color(QPalette::Base);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    // A cell without a foreground colour would give an empty variant and so an invalid QColor,
    // which must not reach the comparisons.
    ASSERT_TRUE(light[row].isValid() && dark[row].isValid());
    EXPECT_NE(light[row], dark[row]);
    EXPECT_GE(ContrastRatio(light[row], QApplication::style()->standardPalette().color(QPalette::Base)),
              kMinimumTextContrast);
    EXPECT_GE(ContrastRatio(dark[row], dark_base), kMinimumTextContrast);
  }
  // Neither colour alone tells the failures apart: the words and symbols do.
  EXPECT_NE(VerdictCell(1).data().toString(), VerdictCell(3).data().toString());
}

// --- the message lines on a dark palette --------------------------------------------

TEST(VerdictMessages, AnErrorLineUnderTheDarkPaletteIsDrawnInItsDarkColours) {
  const auto paint = [](const QPalette& palette) {
    MessageListModel model;
    model.AddMessage(mkError, QStringLiteral("FAILED: a.iso"), QTime(12, 0));
    model.AddMessage(mkWarning, QStringLiteral("MISSING: b.iso"), QTime(12, 0));
    QListView view;
    view.setPalette(palette);
    view.setModel(&model);
    // A view does not take ownership of its delegate; making the view its parent is what frees it.
    view.setItemDelegate(new MessageItemDelegate(&view));
    view.resize(400, 80);
    view.show();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
    // compile in a lambda that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.viewport()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    std::vector<QColor> backs;
    for (int row = 0; row < 2; ++row) {
      const QRect r = view.visualRect(model.index(row));
      // The sample is taken near the right edge at mid-height, beyond the end of these short
      // texts, so it hits background and not a letter. The rectangle is in logical pixels and the
      // image in device pixels: with a right edge of 399 and a ratio of 2, x is (399 - 2) * 2 =
      // 794.
      backs.push_back(shot.pixelColor(qRound((r.right() - 2) * dpr), qRound(r.center().y() * dpr)));
    }
    return backs;
  };
  const std::vector<QColor> light = paint(QApplication::style()->standardPalette());
  const std::vector<QColor> dark = paint(DarkPalette());
  const VerdictColors& l = ColorsFor(ColorScheme::kLight);
  const VerdictColors& d = ColorsFor(ColorScheme::kDark);
  EXPECT_EQ(light[0], l.error_message.background);
  EXPECT_EQ(light[1], l.warning_message.background);
  EXPECT_EQ(dark[0], d.error_message.background);
  EXPECT_EQ(dark[1], d.warning_message.background);
  EXPECT_NE(light[0], dark[0]);
  // Foreground picks the scheme from the base colour it is given; a kind without a colour of its
  // own gets the last argument back, here white for mkInfo.
  EXPECT_EQ(MessageList::Foreground(mkError, DarkPalette().color(QPalette::Base), Qt::white), d.error_message.text);
  EXPECT_EQ(MessageList::Foreground(mkInfo, DarkPalette().color(QPalette::Base), Qt::white), QColor(Qt::white));
}

// --- the compare marks --------------------------------------------------------------

TEST(ComparisonMarks, TheResultIsWordsASymbolAndANameAsWellAsAPicture) {
  ComparisonMark mark(48);
  // The mark has to be on screen, since isVisible() is false for a child of a hidden parent and
  // the checks below would fail.
  mark.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mark));
  auto* good = mark.findChild<QWidget*>(QStringLiteral("Image_Good"));
  auto* bad = mark.findChild<QWidget*>(QStringLiteral("Image_Bad"));
  auto* words = mark.findChild<QLabel*>(QStringLiteral("Label_Result"));
  ASSERT_TRUE(good && bad && words);
  // Returning to a match after a mismatch shows that each result clears away what the previous one
  // left.
  for (bool match : {true, false, true}) {
    SCOPED_TRACE(match);
    mark.ShowResult(match);
    EXPECT_EQ(good->isVisible(), match);
    EXPECT_EQ(bad->isVisible(), !match);
    EXPECT_EQ(words->text(), match ? QStringLiteral("\u2713 Match") : QStringLiteral("\u2717 No match"));
    // The accessible name leaves the symbol out, so a screen reader says just the words; the
    // picture on view must carry the same name.
    EXPECT_EQ(mark.accessibleName(), match ? QStringLiteral("Match") : QStringLiteral("No match"));
    EXPECT_EQ((match ? good : bad)->accessibleName(), mark.accessibleName());
  }
}

// Not a test: pictures of the About box and of a mismatch of two files, written to
// DIGESTOR_SHOT_DIR (run with --gtest_also_run_disabled_tests); DIGESTOR_COLOR_SCHEME=dark
// paints them with the dark palette.
TEST(VerdictPictures, DISABLED_SaveWindowPictures) {
  const QString folder = qEnvironmentVariable("DIGESTOR_SHOT_DIR", QDir::tempPath());
  // Applied before either window is built, so both pictures are painted in the chosen scheme.
  ApplyDesktopColorScheme();
  AboutDialog about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  about.grab().save(folder + QStringLiteral("/about.png"));
  HashedFile a(PathToNativeString(QStringLiteral("/photos/a.jpg")));
  HashedFile b(PathToNativeString(QStringLiteral("/photos/b.jpg")));
  // The digests are set by hand and differ in the last digit, which yields a mismatch without
  // reading any file.
  a.hash_list.SetDigest(htCRC32, "352441c2");
  b.hash_list.SetDigest(htCRC32, "352441c3");
  CompareFilesDialog compare;
  // Nothing here calls show() on this dialog, so the wait below relies on CompareFiles to open it.
  compare.CompareFiles(a, b);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&compare));
  compare.grab().save(folder + QStringLiteral("/compare-files.png"));
}

}  // namespace
