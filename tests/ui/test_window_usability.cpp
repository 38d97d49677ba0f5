// The secondary windows as a desktop user meets them: Save Log asks before replacing a
// file and keeps the extension in step with the format, the log viewer sorts and sizes its
// columns, choosers reopen where the last choice was, windows open beside the main window,
// the menus get their mnemonics from the captions, and typed text hashes with LF.
#include "center_window.h"
#include "dialog_hooks.h"
#include "field_tips.h"
#include "help_files.h"
#include "log_viewer.h"
#include "message_box.h"
#include "mnemonics.h"
#include "path_codec.h"
#include "save_log_dialog.h"
#include "settings.h"
#include "text_window.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// --- Save Log: the replace question and the extension -----------------------------------

class SaveLogReplace : public ::testing::Test {
 protected:
  // Settings are reset before the dialog is built, so its controls do not start from values an
  // earlier test left. The raw pointers found here belong to the dialog's widget tree and are
  // valid just until TearDown destroys Dialog.
  void SetUp() override {
    Settings().SetDefaults();
    ASSERT_TRUE(Folder.isValid());
    Existing = Folder.filePath(QStringLiteral("data.iso"));
    QFile F(Existing);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray(1000, 'x'));
    F.close();
    // The hook answers in place of a real box, so no test blocks waiting for a user. It reads
    // Answer at the moment of each question, so a test can switch from No to Yes between two
    // clicks without installing the hook again.
    SetMessageBoxHook([this](const MessageBoxRequest& R) {
      Questions.push_back(R);
      return Answer;
    });
    Dialog = std::make_unique<SaveLogDialog>();
    Path = Dialog->findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"));
    Save = Dialog->findChild<QPushButton*>(QStringLiteral("BitBtn_Save"));
    Browse = Dialog->findChild<QToolButton*>(QStringLiteral("SpeedButton_Browse"));
    Format = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
    HashType = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
    // findChild returns nullptr when no child has that name and type. Stopping here keeps the
    // tests, which use these pointers unchecked, from running with a missing control.
    ASSERT_TRUE(Path && Save && Browse && Format && HashType);
  }
  // The hooks are global while the lambdas capture this fixture, so they have to be cleared before
  // it goes away. The dialog is destroyed before the settings are reset, so whatever it might
  // store on closing is overwritten for the next test.
  void TearDown() override {
    SetModalHook(nullptr);
    SetFileChooserHook(nullptr);
    SetMessageBoxHook(nullptr);
    Dialog.reset();
    Settings().SetDefaults();
  }
  // Clicks Save in the running dialog; the dialog's result, or -1 when it stayed open.
  int ClickSave() {
    int Result = -1;
    // ShowModal hands the dialog to this hook instead of waiting for a user, so the click happens
    // while the dialog counts as running.
    SetModalHook([&](QDialog& D) {
      QTest::mouseClick(Save, Qt::LeftButton);
      // Visibility is what tells a refused save from a closed dialog. The result alone would not
      // do: a QDialog that has not finished reports 0, which is also Rejected. With -1 for "still
      // open", Accepted (1), Rejected (0) and "stayed" are three distinct answers.
      Result = D.isVisible() ? -1 : D.result();
      return D.result();
    });
    ShowModal(*Dialog);
    return Result;
  }

  QTemporaryDir Folder;
  QString Existing;
  std::unique_ptr<SaveLogDialog> Dialog;
  QLineEdit* Path = nullptr;
  QPushButton* Save = nullptr;
  QToolButton* Browse = nullptr;
  QComboBox* Format = nullptr;
  QComboBox* HashType = nullptr;
  std::vector<MessageBoxRequest> Questions;
  QMessageBox::StandardButton Answer = QMessageBox::No;
};

TEST_F(SaveLogReplace, ATypedExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  Path->setText(Existing);
  Answer = QMessageBox::No;
  EXPECT_EQ(ClickSave(), -1);  // the dialog stays open for another name
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].icon, QMessageBox::Question);
  EXPECT_EQ(Questions[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
  // The question names the file without its folder: data.iso, not the whole path in the field.
  EXPECT_EQ(Questions[0].text, QStringLiteral("A file named \"data.iso\" already exists. Do you want to replace it?"));
  // The path in the field is unchanged, so the second click asks again: a No is not remembered,
  // and the count goes from 1 to 2.
  Answer = QMessageBox::Yes;
  EXPECT_EQ(ClickSave(), int(QDialog::Accepted));
  EXPECT_EQ(Questions.size(), 2u);
  // A new file is not asked about.
  Path->setText(Folder.filePath(QStringLiteral("new.sfv")));
  EXPECT_EQ(ClickSave(), int(QDialog::Accepted));
  EXPECT_EQ(Questions.size(), 2u);
}

TEST_F(SaveLogReplace, AnExistingFilePickedInTheChooserIsAskedAboutThereOnce) {
  // The chooser hook returns the existing file as if the user had picked it. The replace question
  // then comes from the Browse click itself, before the path reaches the field.
  SetFileChooserHook([this](const FileChooserRequest&) { return QStringList{Existing}; });
  Answer = QMessageBox::No;
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_TRUE(Path->text().isEmpty());  // refused: the field keeps its text
  Answer = QMessageBox::Yes;
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Path->text(), Existing);
  // The Yes given while browsing has to carry over to Save for this same path. The count staying
  // at 2 after an accepted save is what shows it.
  EXPECT_EQ(ClickSave(), int(QDialog::Accepted));
  EXPECT_EQ(Questions.size(), 2u);  // agreed already: Save does not ask again
}

TEST_F(SaveLogReplace, TheSuggestedExtensionFollowsTheFormatAndTheHashType) {
  // Entries are looked up by the enum value kept as their item data, so the test does not depend
  // on the order of the lists. Format and hash type are fixed before the path is typed, so the
  // later changes start from a known pair.
  Format->setCurrentIndex(Format->findData(int(vfSFV)));
  HashType->setCurrentIndex(HashType->findData(int(htNone)));
  Path->setText(QStringLiteral("/home/user/release.sfv"));
  // With no hash type chosen, the SUM format falls back to .md5.
  Format->setCurrentIndex(Format->findData(int(vfSUM)));
  EXPECT_EQ(Path->text(), QStringLiteral("/home/user/release.md5"));
  HashType->setCurrentIndex(HashType->findData(int(htSHA256)));
  EXPECT_EQ(Path->text(), QStringLiteral("/home/user/release.sha256"));
  // The hash type is still SHA-256 here, yet the extension becomes .sfv: for the SFV format the
  // hash type plays no part.
  Format->setCurrentIndex(Format->findData(int(vfSFV)));
  EXPECT_EQ(Path->text(), QStringLiteral("/home/user/release.sfv"));
  // A name of the user's own is left alone.
  Path->setText(QStringLiteral("/home/user/notes.txt"));
  Format->setCurrentIndex(Format->findData(int(vfSUM)));
  EXPECT_EQ(Path->text(), QStringLiteral("/home/user/notes.txt"));
}

TEST(SaveLogExtension, OnlyChecksumExtensionsAreReplaced) {
  // The first three names end in a checksum extension, matched without regard to case (".SHA256"),
  // and get .sha1. The rest must come back unchanged: another extension, no extension, a dot that
  // belongs to the folder ("/a.sfv/b"), a name that is nothing but the extension ("/a/.sfv") and
  // the empty path.
  const struct {
    const char* Path;
    const char* Result;
  } Cases[] = {
      {"/a/b.sfv", "/a/b.sha1"}, {"/a/b.SHA256", "/a/b.sha1"}, {"/a/b.md5sum", "/a/b.sha1"}, {"/a/b.iso", "/a/b.iso"},
      {"/a/b", "/a/b"},          {"/a.sfv/b", "/a.sfv/b"},     {"/a/.sfv", "/a/.sfv"},       {"", ""}};
  for (const auto& C : Cases)
    EXPECT_EQ(SaveLogDialog::WithExtension(QLatin1String(C.Path), QStringLiteral(".sha1")), QLatin1String(C.Result))
        << C.Path;
  EXPECT_EQ(SaveLogDialog::SuggestedExtension(vfSFV, htMD5), QStringLiteral(".sfv"));
  EXPECT_EQ(SaveLogDialog::SuggestedExtension(vfSUM, htSHA512), QStringLiteral(".sha512"));
}

// --- the log viewer ---------------------------------------------------------------------

class LogViewerTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().SetDefaults();
    Viewer = std::make_unique<LogViewer>(nullptr, nullptr);
    List = Viewer->ListView();
  }
  // Follows the life of a file in the log: it is added first without results, then gets its size
  // and digest, and UpdateFile tells the viewer to show them. Each HashedFile sits in its own
  // allocation, so the reference given to the viewer and returned here survives the growth of
  // Files.
  HashedFile& Hash(const QString& Path, std::int64_t Size, const QString& Md5) {
    Files.push_back(std::make_unique<HashedFile>(PathToNativeString(Path)));
    HashedFile& F = *Files.back();
    Viewer->AddFile(F);
    F.properties.size = Size;
    F.properties.valid = true;
    F.hash_list.SetDigest(htMD5, Md5.toStdString());
    Viewer->UpdateFile(F);
    return F;
  }
  // Reads through the model the view is showing, so the texts come in displayed order, after
  // sorting, and formatted as the user sees them ("1,000", not 1000).
  QStringList Column(int C) const {
    QStringList Texts;
    for (int Row = 0; Row < List->model()->rowCount(); ++Row) Texts << List->model()->index(Row, C).data().toString();
    return Texts;
  }
  void ClickHeader(int Column) {
    QHeaderView* Header = List->horizontalHeader();
    // The viewport position takes horizontal scrolling into account. The click lands in the middle
    // of the section because a press near its edge would grab the resize handle instead of
    // sorting.
    const QPoint At(Header->sectionViewportPosition(Column) + Header->sectionSize(Column) / 2, Header->height() / 2);
    QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, At);
  }

  std::unique_ptr<LogViewer> Viewer;
  QTableView* List = nullptr;
  std::vector<std::unique_ptr<HashedFile>> Files;
};

TEST_F(LogViewerTable, AHeaderClickSortsNumbersByValueAndAThirdClickBringsBackTheLogOrder) {
  Viewer->show();
  // The header has to be laid out before its sections can be hit by position, so the clicks wait
  // until the window is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  Hash(QStringLiteral("/b"), 1000, QStringLiteral("bb"));
  Hash(QStringLiteral("/a"), 9, QStringLiteral("aa"));
  Hash(QStringLiteral("/c"), 100, QStringLiteral("cc"));
  EXPECT_EQ(Column(LogModel::kColFile), QStringList({"/b", "/a", "/c"}));
  // Repeated clicks on one header go through three states: ascending, descending, then unsorted.
  // The sizes 1000, 9 and 100 are chosen because sorting them as text would give another order
  // than sorting them as numbers.
  ClickHeader(LogModel::kColSize);
  EXPECT_EQ(Column(LogModel::kColSize), QStringList({"9", "100", "1,000"}));  // not "1,000" < "100" < "9"
  // The export follows what is shown.
  Settings().IncludeHeaderInExport = false;
  // The first exported row is /a, the smallest file, but its number is still 2, its place in the
  // log. Sorting moves rows without renumbering them. The header is switched off so the text
  // starts with that row.
  EXPECT_TRUE(Viewer->BuildExportText().startsWith(QStringLiteral("2\t/a\t9\t")));
  ClickHeader(LogModel::kColSize);
  EXPECT_EQ(Column(LogModel::kColSize), QStringList({"1,000", "100", "9"}));
  ClickHeader(LogModel::kColSize);
  EXPECT_EQ(Column(LogModel::kColFile), QStringList({"/b", "/a", "/c"}));
  // The sort was off after the third click, so the first click on another column starts with
  // ascending order.
  ClickHeader(LogModel::kColFile);
  EXPECT_EQ(Column(LogModel::kColFile), QStringList({"/a", "/b", "/c"}));
  // A file added while sorted takes its place once the rows rest; "#" is the log's order.
  Hash(QStringLiteral("/0"), 5, QStringLiteral("00"));
  // The new row is not sorted in at once, so the test polls for up to three seconds instead of
  // checking straight after Hash.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Column(LogModel::kColFile).first() == QLatin1String("/0"); }, 3000));
  ClickHeader(LogModel::kColNumber);
  EXPECT_EQ(Column(LogModel::kColNumber), QStringList({"1", "2", "3", "4"}));
}

TEST_F(LogViewerTable, NumbersAreRightAlignedAndOnlyPathsAreShortenedInTheMiddle) {
  Hash(QStringLiteral("/a"), 1234567, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  for (int C : {LogModel::kColNumber, LogModel::kColSize}) {
    // The model delivers the alignment as a plain number inside a QVariant, so it is turned back
    // into flags before the right-aligned bit is tested. Other bits, such as vertical centring,
    // may be set as well.
    const auto Alignment = Qt::Alignment(List->model()->index(0, C).data(Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(Alignment.testFlag(Qt::AlignRight)) << C;
  }
  auto* Delegate = qobject_cast<QStyledItemDelegate*>(List->itemDelegate());
  ASSERT_NE(Delegate, nullptr);
  // initStyleOption is protected: reached through a member pointer taken in a derived
  // class, which calls the viewer's own (virtual) override without pretending D is a Probe.
  struct Probe : QStyledItemDelegate {
    static Qt::TextElideMode Mode(QStyledItemDelegate* D, const QModelIndex& I) {
      QStyleOptionViewItem Option;
      // Naming the function through Probe satisfies the rule for protected members. Because Probe
      // does not redeclare it, the pointer has the base class's type and can be applied to any
      // QStyledItemDelegate; the call is still virtual.
      void (QStyledItemDelegate::*Init)(QStyleOptionViewItem*, const QModelIndex&) const = &Probe::initStyleOption;
      (D->*Init)(&Option, I);
      return Option.textElideMode;
    }
  };
  EXPECT_EQ(Probe::Mode(Delegate, List->model()->index(0, LogModel::kColFile)), Qt::ElideMiddle);
  // A new QStyleOptionViewItem starts with Qt's default, ElideMiddle. These columns therefore pass
  // just because the delegate sets another mode for them.
  for (int C : {LogModel::kColNumber, LogModel::kColSize, LogModel::HashColumn(htMD5)})
    EXPECT_NE(Probe::Mode(Delegate, List->model()->index(0, C)), Qt::ElideMiddle) << C;
}

TEST_F(LogViewerTable, ColumnsFitTheirContentTheLastStretchesAndTheUsersWidthStays) {
  // 13 + 30 + 4 = 47 characters, long enough that a default column width would be unlikely to hold
  // it.
  const QString LongPath = QStringLiteral("/srv/archive/") + QString(30, QLatin1Char('x')) + QStringLiteral(".iso");
  Hash(LongPath, 123456789012, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  Hash(QStringLiteral("/b"), 1, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  Viewer->FitColumns();
  const QFontMetrics Metrics = List->fontMetrics();
  // The comparison is strict because the column needs the cell's margins on top of the bare text
  // width.
  EXPECT_GT(List->columnWidth(LogModel::kColFile), Metrics.horizontalAdvance(LongPath));
  EXPECT_GT(List->columnWidth(LogModel::kColSize), Metrics.horizontalAdvance(QStringLiteral("123,456,789,012")));
  EXPECT_TRUE(List->horizontalHeader()->stretchLastSection());
  // Interactive leaves the section's edge draggable. With ResizeToContents the header would set
  // the width itself and the user could not.
  EXPECT_EQ(List->horizontalHeader()->sectionResizeMode(LogModel::kColFile), QHeaderView::Interactive);
  // The window's width goes to the last column, which is not taken for a user's choice.
  Viewer->resize(Viewer->width() + 100, Viewer->height());
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  // Fourteen digits after twelve: the size column must still grow after the window was resized. It
  // would stay too narrow if that resize had marked the columns as sized by the user.
  Hash(QStringLiteral("/c"), 12345678901234, QStringLiteral("00"));
  Viewer->FitColumns();
  EXPECT_GT(List->columnWidth(LogModel::kColSize), Metrics.horizontalAdvance(QStringLiteral("12,345,678,901,234")));
  // A column the user sized keeps that size when longer texts arrive.
  List->horizontalHeader()->resizeSection(LogModel::kColFile, 90);
  // 94 characters would need far more than 90 pixels, so an unchanged width shows that FitColumns
  // left the column alone.
  Hash(LongPath + LongPath, 1, QStringLiteral("00"));
  Viewer->FitColumns();
  EXPECT_EQ(List->columnWidth(LogModel::kColFile), 90);
}

// --- the main window's neighbours ---------------------------------------------------------

TEST(BesideRect, PrefersTheRightThenTheLeftThenBelowThenAboveAndStaysOnTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  const QSize size(500, 300);
  // The expected places have a gap of 8 pixels. Right: 100 + 500 + 8 = 608. Left: 1000 - 8 - 500 =
  // 492, because the right side would end at 2008 on a screen 1600 wide. Below: 0 + 500 + 8 = 508.
  // Above: 600 - 8 - 300 = 292. Pulled up: 800 + 300 would pass 1000, so the top becomes 700. With
  // no room, x is 1600 - 500 = 1100, which overlaps the main window.
  const struct {
    QRect main;
    QRect expected;
  } kCases[] = {
      {{100, 100, 500, 600}, {608, 100, 500, 300}},   // right
      {{1000, 100, 500, 600}, {492, 100, 500, 300}},  // left
      {{300, 0, 1000, 500}, {300, 508, 500, 300}},    // below
      {{300, 600, 1000, 400}, {300, 292, 500, 300}},  // above
      {{100, 800, 500, 200}, {608, 700, 500, 300}},   // right, pulled up onto the screen
      {{0, 0, 1400, 1000}, {1100, 0, 500, 300}},      // no room: the wider side
  };
  for (const auto& c : kCases) EXPECT_EQ(BesideRect(c.main, size, screen), c.expected);
  // A window that may be narrower takes the wider room beside the main window instead.
  const QRect main(500, 100, 600, 600);
  EXPECT_EQ(BesideRect(main, {760, 400}, screen, 450), QRect(1108, 100, 492, 400));
  EXPECT_EQ(BesideRect(main, {760, 400}, screen, 600), QRect(840, 100, 760, 400));
}

TEST(Mnemonics, UniqueLettersFromTheCaptionsKeepingMarkedOnes) {
  // Letters are given out in caption order: Log takes L before Language is reached, so Language
  // moves on to its next letter, a.
  EXPECT_EQ(AssignMnemonics({"File", "Log", "Options", "Language", "Help"}),
            QStringList({"&File", "&Log", "&Options", "L&anguage", "&Help"}));
  // A translator's own mark stays and its letter is taken.
  EXPECT_EQ(AssignMnemonics({"Datei", "&Protokoll", "Optionen", "Sprache", "Hilfe"}),
            QStringList({"&Datei", "&Protokoll", "&Optionen", "&Sprache", "&Hilfe"}));
  // "Add Folder" finds A taken and gets F, although the d that follows is still free: the first
  // letter of a later word is preferred to a letter inside a word.
  EXPECT_EQ(AssignMnemonics({"Add Files", "Add Folder", "Hash Text"}),
            QStringList({"&Add Files", "Add &Folder", "&Hash Text"}));
  // A literal ampersand is no mark; a caption without a free letter stays as it is.
  EXPECT_EQ(AssignMnemonics({"Copy && paste", "C", "C"}), QStringList({"&Copy && paste", "C", "C"}));
  // The letter is returned in lower case, so marks in captions can be compared without regard to
  // how they are written.
  EXPECT_EQ(CaptionMnemonic(QStringLiteral("Save &Log")), QLatin1Char('l'));
  EXPECT_TRUE(CaptionMnemonic(QStringLiteral("R&&D")).isNull());
}

TEST(FileChoosers, TheNextChooserOfAKindOpensWhereTheLastChoiceWas) {
  // The remembered folders outlive a single chooser, so they are cleared before the test, to start
  // without one, and after it, to leave none for the next.
  ForgetChooserFolders();
  std::vector<FileChooserRequest> Seen;
  QStringList Answer{QStringLiteral("/srv/downloads/image.iso")};
  // Answer is captured by reference, so clearing it later turns the same hook into a cancelled
  // chooser.
  SetFileChooserHook([&](const FileChooserRequest& R) {
    Seen.push_back(R);
    return Answer;
  });
  FileChooserRequest Open;
  ChooseFiles(nullptr, Open);
  ChooseFiles(nullptr, Open);
  FileChooserRequest Save;
  Save.kind = FileChooserRequest::fcSaveFile;
  ChooseFiles(nullptr, Save);
  Answer.clear();  // cancelled: the folder stays
  ChooseFiles(nullptr, Open);
  // The hook holds references to local variables, so it is removed before the checks: a failing
  // ASSERT_EQ returns from the test at once and would skip a later removal.
  SetFileChooserHook(nullptr);
  ForgetChooserFolders();
  ASSERT_EQ(Seen.size(), 4u);
  EXPECT_TRUE(Seen[0].directory.isEmpty());
  EXPECT_EQ(Seen[1].directory, QStringLiteral("/srv/downloads"));
  EXPECT_TRUE(Seen[2].directory.isEmpty());  // each kind remembers its own
  EXPECT_EQ(Seen[3].directory, QStringLiteral("/srv/downloads"));
}

TEST(FileChoosers, FilterNamesDoNotRepeatTheirPatterns) {
  const QStringList Filters = ChooserFilterToNameFilters(SaveLogDialog::ChooserFilter());
  ASSERT_EQ(Filters.size(), 4);
  EXPECT_EQ(Filters[0], QStringLiteral("All files (*)"));
  EXPECT_TRUE(Filters[1].startsWith(QStringLiteral("Checksum files (*.sfv *.md5 *.sha1 *.sha256 *.sha512")));
  // A single opening parenthesis means the patterns appear once, in the part Qt reads as the
  // filter, and not also in the descriptive name.
  for (const QString& F : Filters) EXPECT_EQ(F.count(QLatin1Char('(')), 1) << qPrintable(F);
}

TEST(FieldTips, ANarrowFieldHasTheWholeTextAsTooltip) {
  QLineEdit Edit;
  ShowFullTextAsToolTip(&Edit);
  Edit.show();
  const QString Digest(128, QLatin1Char('a'));
  Edit.setText(Digest);
  // The text was set while the field still had its first size, so the tooltip has to follow a
  // change of width as well as a change of text.
  Edit.resize(120, Edit.sizeHint().height());
  EXPECT_FALSE(LineEditShowsAllText(Edit));
  EXPECT_EQ(Edit.toolTip(), Digest);
  // The extra 40 pixels leave room for the field's frame and margins, which the bare text width
  // does not include. Once everything fits, the tooltip must disappear again.
  Edit.resize(Edit.fontMetrics().horizontalAdvance(Digest) + 40, Edit.height());
  EXPECT_TRUE(LineEditShowsAllText(Edit));
  EXPECT_TRUE(Edit.toolTip().isEmpty());
}

TEST(HelpFiles, PlaceholderAddressesAreNotOpened) {
  // Besides the empty and the malformed text, these hosts use names reserved for documentation and
  // testing or the local machine. The second accepted address below differs from a reserved name
  // by one letter, so a match on the beginning of the host would be too broad.
  for (const char* Address : {"", "https://digestor.quarnel.example/help/", "https://example.com/", "http://x.invalid/",
                              "https://localhost/", "not an address"})
    EXPECT_FALSE(IsUsableAddress(QLatin1String(Address))) << Address;
  EXPECT_TRUE(IsUsableAddress(QStringLiteral("https://www.debian.org/")));
  EXPECT_TRUE(IsUsableAddress(QStringLiteral("https://examples.org/")));
}

TEST(HelpFiles, TheManualIsFoundBesideTheProgramOrInTheInstalledDocumentation) {
  QTemporaryDir Prefix;
  ASSERT_TRUE(QDir().mkpath(Prefix.filePath(QStringLiteral("bin"))));
  // The trailing slash matters: the program folder is passed with it, and the manual's relative
  // path is appended directly.
  const QString App = Prefix.filePath(QStringLiteral("bin/"));
  EXPECT_TRUE(FindManual(App).isEmpty());
  // A build folder: beside the program.
  const QString Beside = App + QStringLiteral("manual/index.html");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(Beside).absolutePath()));
  QFile(Beside).open(QIODevice::WriteOnly);
  EXPECT_EQ(FindManual(App), Beside);
  // An installed copy (its data folder is there): the documentation folder, whatever is
  // beside the program.
  ASSERT_TRUE(QDir().mkpath(Prefix.filePath(QStringLiteral("share/digestor"))));
  // The manual beside the program still exists at this point. The mere presence of share/digestor
  // makes this an installed copy, and then that manual no longer counts.
  EXPECT_TRUE(FindManual(App).isEmpty()) << "an install without documentation has no manual";
  const QString Installed = Prefix.filePath(QStringLiteral("share/doc/digestor/manual/index.html"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(Installed).absolutePath()));
  QFile(Installed).open(QIODevice::WriteOnly);
  EXPECT_EQ(FindManual(App), Installed);
}

// --- typed text ---------------------------------------------------------------------------

TEST(TypedText, LinesAreJoinedByLFOrByCRLFWhenChosen) {
  std::vector<QByteArray> Hashed;
  // The window passes the exact bytes to be hashed to this callback, so the test can check the
  // line breaks without computing a digest.
  TextWindow Window([&](const QByteArray& Bytes) { Hashed.push_back(Bytes); });
  auto* Memo = Window.findChild<QPlainTextEdit*>(QStringLiteral("MemoText"));
  auto* CRLF = Window.findChild<QAbstractButton*>(QStringLiteral("CB_LineBreakCRLF"));
  ASSERT_TRUE(Memo && CRLF);
  EXPECT_FALSE(CRLF->isChecked());
  Window.show();
  // Typing goes through real key events, so the window must be on screen and the box focused
  // before the first one.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Memo->setFocus();
  QTest::keyClicks(Memo, QStringLiteral("a"));
  QTest::keyClick(Memo, Qt::Key_Return);
  QTest::keyClicks(Memo, QStringLiteral("b"));
  Window.HashEnteredText();
  ASSERT_EQ(Hashed.size(), 1u);
  EXPECT_EQ(Hashed[0], QByteArray("a\nb"));  // as printf 'a\nb'
  CRLF->click();                             // re-hashes at once
  ASSERT_EQ(Hashed.size(), 2u);
  EXPECT_EQ(Hashed[1], QByteArray("a\r\nb"));
  // The conversion to CRLF happens on the way to the hash. The box keeps its own line breaks, so
  // unchecking the option loses nothing.
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("a\nb"));  // the box itself is unchanged
}

}  // namespace
