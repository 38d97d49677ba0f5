// The save-log dialog: entries, choices filled from and stored to the settings, the empty
// path that cancels, the chooser, and the modal results.
#include "dialog_hooks.h"
#include "message_box.h"
#include "save_log_dialog.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Owns the dialog under test and keeps plain pointers to its controls. A test prepares the
// settings, calls Create, then drives the controls directly or inside Run. The settings object is
// shared by the whole process, so it is reset both before and after each test.
class SaveLogDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings().SetDefaults(); }
  void TearDown() override {
    // The hooks go first because their lambdas refer to locals of a test body that has already
    // returned.
    SetModalHook(nullptr);
    SetFileChooserHook(nullptr);
    Dialog.reset();
    Settings().SetDefaults();
  }

  // Builds a fresh dialog from the current settings, so a test must change the settings before
  // this call. It may be called repeatedly: the previous dialog is destroyed and all the control
  // pointers are looked up again by object name.
  void Create() {
    Dialog = std::make_unique<SaveLogDialog>();
    Format = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
    hash_type_box = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
    NamesOnly = Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseFileNameOnly"));
    FullPaths = Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseFilePath"));
    Path = Dialog->findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"));
    Browse = Dialog->findChild<QToolButton*>(QStringLiteral("SpeedButton_Browse"));
    Save = Dialog->findChild<QPushButton*>(QStringLiteral("BitBtn_Save"));
    Cancel = Dialog->findChild<QPushButton*>(QStringLiteral("BitBtn_Cancel"));
    // A failed ASSERT leaves only this helper, not the calling test; the failure is still
    // recorded.
    ASSERT_TRUE(Format && hash_type_box && NamesOnly && FullPaths && Path && Browse && Save && Cancel);
  }

  // Runs the dialog modally; Act plays the person.
  int Run(const std::function<void()>& Act) {
    // The hook stands in for the modal loop: it waits until the window is exposed, so that
    // simulated clicks and keys reach it, then plays Act and hands back the dialog's result. Act
    // has to close the dialog itself, by a button, a key or reject, or the visibility check fails.
    // The hook holds Act by reference and stays installed until the next Run or TearDown.
    SetModalHook([&](QDialog& D) {
      EXPECT_EQ(&D, Dialog.get());
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&D));
      Act();
      EXPECT_FALSE(D.isVisible());
      return D.result();
    });
    return ShowModal(*Dialog);
  }

  // Collects the texts in index order, so that one comparison covers wording, order and count.
  static QStringList Entries(const QComboBox& Combo) {
    QStringList Result;
    for (int I = 0; I < Combo.count(); ++I) Result << Combo.itemText(I);
    return Result;
  }

  std::unique_ptr<SaveLogDialog> Dialog;
  // The control pointers belong to the dialog's object tree. They are valid only until Dialog is
  // reset or replaced by another Create.
  QComboBox* Format = nullptr;
  QComboBox* hash_type_box = nullptr;
  QRadioButton* NamesOnly = nullptr;
  QRadioButton* FullPaths = nullptr;
  QLineEdit* Path = nullptr;
  QToolButton* Browse = nullptr;
  QPushButton* Save = nullptr;
  QPushButton* Cancel = nullptr;
};

TEST_F(SaveLogDialogTest, WindowControlsAndEntriesAsDesigned) {
  Create();
  EXPECT_EQ(Dialog->objectName(), "FormSaveLog");
  EXPECT_EQ(Dialog->windowTitle(), "Save Log");
  EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());  // not resizable
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_FileFormat"))->text(), "File format:");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_HashType"))->text(), "Hash type:");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_TargetPath"))->text(), "Target file path:");
  EXPECT_EQ(NamesOnly->text(), "Use file names only");
  EXPECT_EQ(FullPaths->text(), "Use file paths");
  EXPECT_EQ(Save->text(), "Save");
  EXPECT_EQ(Cancel->text(), "Cancel");
  EXPECT_TRUE(Save->isDefault());
  EXPECT_FALSE(Save->icon().isNull());
  EXPECT_FALSE(Cancel->icon().isNull());
  EXPECT_FALSE(Browse->icon().isNull());
  EXPECT_FALSE(Format->isEditable());
  EXPECT_FALSE(hash_type_box->isEditable());

  // The order matters as well as the wording, since the loop below relies on a hash type's
  // position being its enum value.
  EXPECT_EQ(Entries(*Format), (QStringList{"Simple file verification (SFV)", "Sum file (MD5SUM, SHA1SUM, etc)"}));
  EXPECT_EQ(Entries(*hash_type_box), (QStringList{"Auto", "CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512",
                                                  "RipeMD128", "RipeMD160", "ED2K"}));
  // Every entry carries its value.
  for (int I = 0; I < hash_type_box->count(); ++I) {
    hash_type_box->setCurrentIndex(I);
    EXPECT_EQ(Dialog->SelectedHashType(), static_cast<HashType>(I));
  }
  Format->setCurrentIndex(1);
  EXPECT_EQ(Dialog->SelectedFormat(), vfSUM);
  // Index -1 is Qt's empty selection; the getters must answer with the none values and not read
  // the data of a missing entry.
  Format->setCurrentIndex(-1);
  hash_type_box->setCurrentIndex(-1);
  EXPECT_EQ(Dialog->SelectedFormat(), vfNone);
  EXPECT_EQ(Dialog->SelectedHashType(), htNone);
}

TEST_F(SaveLogDialogTest, TabOrderRunsFromTheFormatThroughBrowseToCancel) {
  Create();
  QStringList Order;
  QWidget* W = Format;
  // The focus chain is a ring, so the walk ends when it comes back to Format. It also passes
  // through widgets that the Tab key skips, such as labels, which the policy test filters out.
  do {
    if (W->focusPolicy() & Qt::TabFocus) Order << W->objectName();
    W = W->nextInFocusChain();
  } while (W != Format);
  EXPECT_EQ(Order, (QStringList{"ComboBox_FileFormat", "ComboBox_HashType", "RadioButton_UseRelativePath",
                                "RadioButton_UseFileNameOnly", "RadioButton_UseFilePath", "Edit_TargetPath",
                                "SpeedButton_Browse", "BitBtn_Save", "BitBtn_Cancel"}));
}

TEST_F(SaveLogDialogTest, ControlsStartFromTheStoredChoices) {
  struct TCase {
    VerifyFormat Stored;
    HashType StoredType;
    bool FullPath;
    QString FormatShown;
    QString TypeShown;
  };
  // With no stored format the first entry, SFV, is shown, and htNone appears as Auto. The last two
  // rows use values away from the defaults, so a control that ignored its setting would be
  // noticed.
  const std::vector<TCase> Cases{
      {vfNone, htNone, false, "Simple file verification (SFV)", "Auto"},
      {vfSUM, htSHA1, true, "Sum file (MD5SUM, SHA1SUM, etc)", "SHA1"},
      {vfSFV, htED2K, false, "Simple file verification (SFV)", "ED2K"},
  };
  for (const TCase& C : Cases) {
    Settings().SaveLogVerifyFormat = C.Stored;
    Settings().SaveLogHashType = C.StoredType;
    Settings().SaveLogUseFullPath = C.FullPath;
    Settings().SaveLogFileName = QStringLiteral("/tmp/log.sfv");
    // A new dialog for each case, because the controls take their values from the settings only
    // when the dialog is created.
    Create();
    EXPECT_EQ(Format->currentText(), C.FormatShown);
    EXPECT_EQ(hash_type_box->currentText(), C.TypeShown);
    EXPECT_EQ(FullPaths->isChecked(), C.FullPath);
    EXPECT_FALSE(NamesOnly->isChecked());
    // With neither full paths nor names alone chosen, the mode is relative paths.
    EXPECT_EQ(Dialog->NameMode(), C.FullPath ? lnFullPaths : lnRelative);
    EXPECT_EQ(Path->text(), "/tmp/log.sfv");
  }
}

TEST_F(SaveLogDialogTest, SaveStoresTheChoicesAndAccepts) {
  Create();
  const int Result = Run([&] {
    Format->setCurrentIndex(1);
    hash_type_box->setCurrentIndex(hash_type_box->findText(QStringLiteral("SHA256")));
    FullPaths->click();
    // The blanks at both ends and inside the name are deliberate: a path with visible characters
    // has to reach the settings unchanged, without trimming.
    Path->setText(QStringLiteral(" /tmp/out file.md5sum "));
    QTest::mouseClick(Save, Qt::LeftButton);
  });
  EXPECT_EQ(Result, QDialog::Accepted);
  EXPECT_EQ(Dialog->SelectedFormat(), vfSUM);
  EXPECT_EQ(Dialog->SelectedHashType(), htSHA256);
  EXPECT_TRUE(Dialog->UseFilePaths());
  EXPECT_EQ(Dialog->TargetPath(), " /tmp/out file.md5sum ");  // as typed
  EXPECT_EQ(Settings().SaveLogVerifyFormat, vfSUM);
  EXPECT_EQ(Settings().SaveLogHashType, htSHA256);
  EXPECT_TRUE(Settings().SaveLogUseFullPath);
  EXPECT_EQ(Settings().SaveLogFileName, " /tmp/out file.md5sum ");
}

TEST_F(SaveLogDialogTest, EnterSavesThroughTheDefaultButton) {
  Create();
  const int Result = Run([&] {
    Path->setFocus();
    Path->setText(QStringLiteral("/tmp/a.sfv"));
    // The key goes to the path field, not to the button; the dialog passes Enter on to its default
    // button, Save.
    QTest::keyClick(Path, Qt::Key_Return);
  });
  EXPECT_EQ(Result, QDialog::Accepted);
  EXPECT_EQ(Settings().SaveLogFileName, "/tmp/a.sfv");
}

TEST_F(SaveLogDialogTest, SaveWithAnEmptyPathIsRefusedWithAMessageButStillStoresTheChoices) {
  Settings().SaveLogFileName = QStringLiteral("/tmp/old.sfv");
  Create();
  std::vector<MessageBoxRequest> Boxes;
  // This fixture's TearDown does not clear the message box hook, so the test installs it and
  // removes it itself.
  SetMessageBoxHook([&](const MessageBoxRequest& Request) {
    Boxes.push_back(Request);
    return QMessageBox::Ok;
  });
  const int Result = Run([&] {
    hash_type_box->setCurrentIndex(hash_type_box->findText(QStringLiteral("MD5")));
    FullPaths->click();
    // Blanks alone count as an empty name. The mouse click here and the Enter key below each raise
    // one message, which makes the two boxes expected later.
    Path->setText(QStringLiteral("  "));
    QTest::mouseClick(Save, Qt::LeftButton);
    EXPECT_TRUE(Dialog->isVisible());  // still open for a name
    Path->clear();
    QTest::keyClick(Path, Qt::Key_Return);
    EXPECT_TRUE(Dialog->isVisible());
    QTest::mouseClick(Cancel, Qt::LeftButton);
  });
  // Removed before the first ASSERT: an early return there would leave a hook pointing at the dead
  // local Boxes.
  SetMessageBoxHook(nullptr);
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(Boxes[0].text, QStringLiteral("Enter the name of the file to save the log to."));
  EXPECT_EQ(Result, QDialog::Rejected);
  // The refused attempts were stored too: the old name is replaced by the emptied field, and MD5
  // and full paths are kept although the dialog ended as Rejected.
  EXPECT_EQ(Settings().SaveLogFileName, QString());
  EXPECT_EQ(Settings().SaveLogHashType, htMD5);
  EXPECT_EQ(Settings().SaveLogVerifyFormat, vfSFV);
  EXPECT_TRUE(Settings().SaveLogUseFullPath);
}

TEST_F(SaveLogDialogTest, CancelKeepsTheSettingsButTheControlsRememberTheChanges) {
  Settings().SaveLogFileName = QStringLiteral("/tmp/old.sfv");
  Create();
  // Applied only in the first of the runs below. The later ones reopen the same dialog object,
  // which still carries these changes.
  const auto Change = [&] {
    Format->setCurrentIndex(1);
    hash_type_box->setCurrentIndex(hash_type_box->findText(QStringLiteral("CRC32")));
    FullPaths->click();
    Path->setText(QStringLiteral("/tmp/new.sfv"));
  };
  EXPECT_EQ(Run([&] {
              Change();
              QTest::mouseClick(Cancel, Qt::LeftButton);
            }),
            QDialog::Rejected);
  // Escape and closing the window must count as Cancel, with the same result and without storing
  // anything.
  EXPECT_EQ(Run([&] { QTest::keyClick(Dialog.get(), Qt::Key_Escape); }), QDialog::Rejected);
  EXPECT_EQ(Run([&] { Dialog->close(); }), QDialog::Rejected);

  EXPECT_EQ(Settings().SaveLogFileName, "/tmp/old.sfv");
  EXPECT_EQ(Settings().SaveLogVerifyFormat, vfSFV);
  EXPECT_EQ(Settings().SaveLogHashType, htNone);
  EXPECT_FALSE(Settings().SaveLogUseFullPath);
  // Filled from the settings only once: the next opening shows what the user left.
  Run([&] { Dialog->reject(); });
  EXPECT_EQ(Format->currentIndex(), 1);
  EXPECT_EQ(hash_type_box->currentText(), "CRC32");
  EXPECT_TRUE(FullPaths->isChecked());
  EXPECT_EQ(Path->text(), "/tmp/new.sfv");
}

TEST_F(SaveLogDialogTest, BrowsePutsTheChosenPathIntoTheFieldOnly) {
  Create();
  Format->setCurrentIndex(0);
  Path->setText(QStringLiteral("/tmp/typed.sfv"));
  FileChooserRequest Seen;
  // The hook captures Answer by reference, so changing the list later changes what the next Browse
  // click receives.
  QStringList Answer{QStringLiteral("/home/user/sums.sha1sum")};
  SetFileChooserHook([&](const FileChooserRequest& R) {
    Seen = R;
    return Answer;
  });
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Seen.kind, FileChooserRequest::fcSaveFile);
  const QString Sums = QStringLiteral("*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;*.sha256sum;*.sha512sum");
  // Captions and patterns alternate, separated by bars. Within a pattern, semicolons separate the
  // wildcards.
  EXPECT_EQ(Seen.filter,
            "All files|*|Checksum files|*.sfv;" + Sums + "|Simple file verification|*.sfv|Sum files|" + Sums);
  // Pairs are counted from zero: 0 is all files, 1 checksum files, 2 SFV, 3 sum files.
  EXPECT_EQ(Seen.filter_index, 2);                     // the SFV pair, as the format chosen
  EXPECT_EQ(Path->text(), "/home/user/sums.sha1sum");  // no extension added
  EXPECT_EQ(Dialog->SelectedFormat(), vfSFV);          // the format stays
  EXPECT_EQ(Dialog->SelectedHashType(), htNone);
  EXPECT_EQ(Settings().SaveLogFileName, QString());  // settings change only through Save

  // An empty list means that nothing was chosen; the field must then keep its text and not be
  // cleared.
  Answer.clear();  // the chooser was cancelled
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Path->text(), "/home/user/sums.sha1sum");
}

}  // namespace

namespace {

// What Save does with the name and the choices before the file is written.
class SaveLogRules : public SaveLogDialogTest {
 protected:
  // The base class resets the settings first, then every message box is recorded and answered with
  // the current value of Answer. As the member is read at the time of the question, a test can
  // change its reply between two saves.
  void SetUp() override {
    SaveLogDialogTest::SetUp();
    SetMessageBoxHook([this](const MessageBoxRequest& Request) {
      Asked.push_back(Request);
      return Answer;
    });
  }
  void TearDown() override {
    // The hook captures this, so it has to be gone before the fixture is destroyed.
    SetMessageBoxHook(nullptr);
    SaveLogDialogTest::TearDown();
  }
  // Presses Save with the choices given; the dialog's result (Rejected while it stays open).
  int SaveAs(const QString& FormatText, const QString& TypeText, const QString& Name) {
    return Run([&] {
      // Entries are chosen by their exact text. A text that is not in the list gives -1 and so
      // clears the selection.
      Format->setCurrentIndex(Format->findText(FormatText));
      hash_type_box->setCurrentIndex(hash_type_box->findText(TypeText));
      Path->setText(Name);
      QTest::mouseClick(Save, Qt::LeftButton);
      // A refused save leaves the dialog open, while Run expects it closed at the end. Rejecting
      // it here turns the refusal into the result Rejected.
      if (Dialog->isVisible()) Dialog->reject();
    });
  }
  std::vector<MessageBoxRequest> Asked;
  QMessageBox::StandardButton Answer = QMessageBox::Yes;
  // These must match the combo box entries character for character, because SaveAs looks them up
  // with findText.
  const QString Sfv = QStringLiteral("Simple file verification (SFV)");
  const QString Sum = QStringLiteral("Sum file (MD5SUM, SHA1SUM, etc)");
};

TEST_F(SaveLogRules, ANameWithoutExtensionGetsThatOfTheFormatAndType) {
  struct TCase {
    QString Format, Type, Typed, Saved;
  };
  // Auto in a sum file falls back to .md5. A name that already has an extension stays, even an
  // unrelated one such as .list, and so do the conventional names SHA256SUMS and MD5SUM; the
  // similar word checksums is not one of them and becomes checksums.md5. The folder need not exist
  // for the dialog to accept the path.
  const std::vector<TCase> Cases{
      {Sfv, "CRC32", "/no-such-folder/photos", "/no-such-folder/photos.sfv"},
      {Sfv, "Auto", "/no-such-folder/photos", "/no-such-folder/photos.sfv"},
      {Sum, "SHA256", "/no-such-folder/photos", "/no-such-folder/photos.sha256"},
      {Sum, "Auto", "/no-such-folder/photos", "/no-such-folder/photos.md5"},
      {Sum, "SHA256", "/no-such-folder/photos.list", "/no-such-folder/photos.list"},  // has one
      {Sum, "SHA256", "/no-such-folder/SHA256SUMS", "/no-such-folder/SHA256SUMS"},    // the published names stay
      {Sum, "MD5", "/no-such-folder/MD5SUM", "/no-such-folder/MD5SUM"},
      {Sum, "MD5", "/no-such-folder/checksums", "/no-such-folder/checksums.md5"},
  };
  Create();
  // One dialog serves all the cases, since SaveAs sets format, type and name anew each time.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Typed.toStdString() + " " + C.Type.toStdString());
    EXPECT_EQ(SaveAs(C.Format, C.Type, C.Typed), QDialog::Accepted);
    EXPECT_EQ(Dialog->TargetPath(), C.Saved);
    EXPECT_EQ(Settings().SaveLogFileName, C.Saved);
  }
  // All the SFV rows use CRC32 or Auto, so none of these saves has a reason to ask.
  EXPECT_TRUE(Asked.empty());
}

TEST_F(SaveLogRules, AnSfvFileOfAnotherTypeThanCrc32IsWrittenOnlyWhenTheUserAgrees) {
  Create();
  Answer = QMessageBox::No;
  // Answering No returns to the open dialog, which SaveAs then rejects.
  EXPECT_EQ(SaveAs(Sfv, "SHA256", "/no-such-folder/list.sfv"), QDialog::Rejected);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].icon, QMessageBox::Question);
  EXPECT_EQ(Asked[0].text, QStringLiteral("cksfv and rhash read only CRC32 digests from an SFV file: they cannot "
                                          "check a list of SHA256 digests. Save it anyway?"));
  Answer = QMessageBox::Yes;
  EXPECT_EQ(SaveAs(Sfv, "SHA256", "/no-such-folder/list.sfv"), QDialog::Accepted);
  // Asked keeps growing over the whole test: one question for No, a second for Yes. The count must
  // stay at 2 through the three saves below.
  EXPECT_EQ(Asked.size(), 2u);
  // CRC32, Auto (the first type computed, CRC32 by default) and sum files ask nothing.
  EXPECT_EQ(SaveAs(Sfv, "CRC32", "/no-such-folder/list.sfv"), QDialog::Accepted);
  EXPECT_EQ(SaveAs(Sfv, "Auto", "/no-such-folder/list.sfv"), QDialog::Accepted);
  EXPECT_EQ(SaveAs(Sum, "SHA256", "/no-such-folder/list.sha256"), QDialog::Accepted);
  EXPECT_EQ(Asked.size(), 2u);
}

TEST_F(SaveLogRules, NamesAloneSayWhenTheyCollideOrLeaveTheListsFolder) {
  struct TCase {
    const char* Name;
    QStringList Paths;
    QStringList Problems;
  };
  const QString Outside = QStringLiteral(
      "With file names only, %1 of the files are not in the list's folder: checking the list will not find them.");
  const QString Collide = QStringLiteral(
      "With file names only, %1 names stand for more than one file: checking the list cannot tell those files apart.");
  // The first message counts files, the second counts names. Three file.dat in x, y and z are 3
  // files outside the list's folder but only 1 ambiguous name. A sub-folder counts as outside, and
  // a file beside the list can collide with one below it. The folder message comes first.
  const std::vector<TCase> Cases{
      {"all beside the list", {"/d/a.txt", "/d/b.txt"}, {}},
      {"none at all", {}, {}},
      {"one in a sub-folder", {"/d/a.txt", "/d/sub/b.txt"}, {Outside.arg(1)}},
      {"two folders, one name", {"/d/x/file.dat", "/d/y/file.dat", "/d/z/file.dat"}, {Outside.arg(3), Collide.arg(1)}},
      {"the same name beside the list and below it", {"/d/a", "/d/s/a"}, {Outside.arg(1), Collide.arg(1)}},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(SaveLogDialog::NamesOnlyProblems(C.Paths, QStringLiteral("/d/list.sfv")), C.Problems) << C.Name;

  Create();
  // The dialog judges names alone against these paths, so they have to be set before Save is
  // pressed.
  Dialog->SetLogPaths({QStringLiteral("/d/x/file.dat"), QStringLiteral("/d/y/file.dat")});
  // SaveAs does not touch the name mode, so this action selects names alone itself.
  const auto NamesAlone = [&] {
    NamesOnly->click();
    Path->setText(QStringLiteral("/d/list.sfv"));
    QTest::mouseClick(Save, Qt::LeftButton);
    if (Dialog->isVisible()) Dialog->reject();
  };
  Answer = QMessageBox::No;
  EXPECT_EQ(Run(NamesAlone), QDialog::Rejected);
  ASSERT_EQ(Asked.size(), 1u);
  // Both problems are put into one question, a line each, followed by a blank line. Neither file
  // lies directly in /d, hence 2 outside, and they share a single name.
  EXPECT_EQ(Asked[0].text, Outside.arg(2) + "\r\n" + Collide.arg(1) + "\r\n\r\nSave it anyway?");
  Answer = QMessageBox::Yes;
  EXPECT_EQ(Run(NamesAlone), QDialog::Accepted);
  EXPECT_TRUE(Settings().SaveLogNamesOnly);
  // The default, paths relative to the list, asks nothing.
  Asked.clear();
  // The path /d/list.sfv is still in the field from the run before. The format and type are the
  // default SFV and Auto, so the CRC32 question cannot appear either.
  EXPECT_EQ(Run([&] {
              Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseRelativePath"))->click();
              QTest::mouseClick(Save, Qt::LeftButton);
            }),
            QDialog::Accepted);
  EXPECT_TRUE(Asked.empty());
  // Relative mode has no flag of its own; it is the state with both of these false.
  EXPECT_FALSE(Settings().SaveLogNamesOnly || Settings().SaveLogUseFullPath);
}

}  // namespace
