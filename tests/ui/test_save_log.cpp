// The save-log dialog: entries, choices filled from and stored to the settings, the empty
// path that cancels, the chooser, and the modal results.
#include "fSaveLog.h"
#include "uDialogHooks.h"
#include "uSettings.h"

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

class SaveLogDialog : public ::testing::Test {
 protected:
  void SetUp() override { Settings().SetDefaults(); }
  void TearDown() override {
    SetModalHook(nullptr);
    SetFileChooserHook(nullptr);
    Dialog.reset();
    Settings().SetDefaults();
  }

  void Create() {
    Dialog = std::make_unique<TFormSaveLog>();
    Format = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
    HashType = Dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
    NamesOnly = Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseFileNameOnly"));
    FullPaths = Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseFilePath"));
    Path = Dialog->findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"));
    Browse = Dialog->findChild<QToolButton*>(QStringLiteral("SpeedButton_Browse"));
    Save = Dialog->findChild<QPushButton*>(QStringLiteral("BitBtn_Save"));
    Cancel = Dialog->findChild<QPushButton*>(QStringLiteral("BitBtn_Cancel"));
    ASSERT_TRUE(Format && HashType && NamesOnly && FullPaths && Path && Browse && Save && Cancel);
  }

  // Runs the dialog modally; Act plays the person.
  int Run(const std::function<void()>& Act) {
    SetModalHook([&](QDialog& D) {
      EXPECT_EQ(&D, Dialog.get());
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&D));
      Act();
      EXPECT_FALSE(D.isVisible());
      return D.result();
    });
    return ShowModal(*Dialog);
  }

  static QStringList Entries(const QComboBox& Combo) {
    QStringList Result;
    for (int I = 0; I < Combo.count(); ++I) Result << Combo.itemText(I);
    return Result;
  }

  std::unique_ptr<TFormSaveLog> Dialog;
  QComboBox* Format = nullptr;
  QComboBox* HashType = nullptr;
  QRadioButton* NamesOnly = nullptr;
  QRadioButton* FullPaths = nullptr;
  QLineEdit* Path = nullptr;
  QToolButton* Browse = nullptr;
  QPushButton* Save = nullptr;
  QPushButton* Cancel = nullptr;
};

TEST_F(SaveLogDialog, WindowControlsAndEntriesAsDesigned) {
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
  EXPECT_FALSE(HashType->isEditable());

  EXPECT_EQ(Entries(*Format), (QStringList{"Simple file verification (SFV)", "Sum file (MD5SUM, SHA1SUM, etc)"}));
  EXPECT_EQ(Entries(*HashType), (QStringList{"Auto", "CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512",
                                             "RipeMD128", "RipeMD160", "ED2K"}));
  // Every entry carries its value.
  for (int I = 0; I < HashType->count(); ++I) {
    HashType->setCurrentIndex(I);
    EXPECT_EQ(Dialog->SelectedHashType(), static_cast<THashType>(I));
  }
  Format->setCurrentIndex(1);
  EXPECT_EQ(Dialog->SelectedFormat(), vfSUM);
  Format->setCurrentIndex(-1);
  HashType->setCurrentIndex(-1);
  EXPECT_EQ(Dialog->SelectedFormat(), vfNone);
  EXPECT_EQ(Dialog->SelectedHashType(), htNone);
}

TEST_F(SaveLogDialog, TabOrderRunsFromTheFormatToCancel) {
  Create();
  QStringList Order;
  QWidget* W = Format;
  do {
    if (W->focusPolicy() & Qt::TabFocus) Order << W->objectName();
    W = W->nextInFocusChain();
  } while (W != Format);
  EXPECT_EQ(Order, (QStringList{"ComboBox_FileFormat", "ComboBox_HashType", "RadioButton_UseFileNameOnly",
                                "RadioButton_UseFilePath", "Edit_TargetPath", "BitBtn_Save", "BitBtn_Cancel"}));
}

TEST_F(SaveLogDialog, ControlsStartFromTheStoredChoices) {
  struct TCase {
    TVerifyFormat Stored;
    THashType StoredType;
    bool FullPath;
    QString FormatShown;
    QString TypeShown;
  };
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
    Create();
    EXPECT_EQ(Format->currentText(), C.FormatShown);
    EXPECT_EQ(HashType->currentText(), C.TypeShown);
    EXPECT_EQ(FullPaths->isChecked(), C.FullPath);
    EXPECT_EQ(NamesOnly->isChecked(), !C.FullPath);
    EXPECT_EQ(Path->text(), "/tmp/log.sfv");
  }
}

TEST_F(SaveLogDialog, SaveStoresTheChoicesAndAccepts) {
  Create();
  const int Result = Run([&] {
    Format->setCurrentIndex(1);
    HashType->setCurrentIndex(HashType->findText(QStringLiteral("SHA256")));
    FullPaths->click();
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

TEST_F(SaveLogDialog, EnterSavesThroughTheDefaultButton) {
  Create();
  const int Result = Run([&] {
    Path->setFocus();
    Path->setText(QStringLiteral("/tmp/a.sfv"));
    QTest::keyClick(Path, Qt::Key_Return);
  });
  EXPECT_EQ(Result, QDialog::Accepted);
  EXPECT_EQ(Settings().SaveLogFileName, "/tmp/a.sfv");
}

TEST_F(SaveLogDialog, SaveWithAnEmptyPathCancelsButStillStoresTheChoices) {
  Settings().SaveLogFileName = QStringLiteral("/tmp/old.sfv");
  Create();
  const int Result = Run([&] {
    HashType->setCurrentIndex(HashType->findText(QStringLiteral("MD5")));
    FullPaths->click();
    Path->clear();
    QTest::mouseClick(Save, Qt::LeftButton);
  });
  EXPECT_EQ(Result, QDialog::Rejected);
  EXPECT_EQ(Settings().SaveLogFileName, QString());
  EXPECT_EQ(Settings().SaveLogHashType, htMD5);
  EXPECT_EQ(Settings().SaveLogVerifyFormat, vfSFV);
  EXPECT_TRUE(Settings().SaveLogUseFullPath);
}

TEST_F(SaveLogDialog, CancelKeepsTheSettingsButTheControlsRememberTheChanges) {
  Settings().SaveLogFileName = QStringLiteral("/tmp/old.sfv");
  Create();
  const auto Change = [&] {
    Format->setCurrentIndex(1);
    HashType->setCurrentIndex(HashType->findText(QStringLiteral("CRC32")));
    FullPaths->click();
    Path->setText(QStringLiteral("/tmp/new.sfv"));
  };
  EXPECT_EQ(Run([&] {
              Change();
              QTest::mouseClick(Cancel, Qt::LeftButton);
            }),
            QDialog::Rejected);
  EXPECT_EQ(Run([&] { QTest::keyClick(Dialog.get(), Qt::Key_Escape); }), QDialog::Rejected);
  EXPECT_EQ(Run([&] { Dialog->close(); }), QDialog::Rejected);

  EXPECT_EQ(Settings().SaveLogFileName, "/tmp/old.sfv");
  EXPECT_EQ(Settings().SaveLogVerifyFormat, vfSFV);
  EXPECT_EQ(Settings().SaveLogHashType, htNone);
  EXPECT_FALSE(Settings().SaveLogUseFullPath);
  // Filled from the settings only once: the next opening shows what the user left.
  Run([&] { Dialog->reject(); });
  EXPECT_EQ(Format->currentIndex(), 1);
  EXPECT_EQ(HashType->currentText(), "CRC32");
  EXPECT_TRUE(FullPaths->isChecked());
  EXPECT_EQ(Path->text(), "/tmp/new.sfv");
}

TEST_F(SaveLogDialog, BrowsePutsTheChosenPathIntoTheFieldOnly) {
  Create();
  Format->setCurrentIndex(0);
  Path->setText(QStringLiteral("/tmp/typed.sfv"));
  TFileChooserRequest Seen;
  QStringList Answer{QStringLiteral("/home/user/sums.sha1sum")};
  SetFileChooserHook([&](const TFileChooserRequest& R) {
    Seen = R;
    return Answer;
  });
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Seen.Kind, TFileChooserRequest::fcSaveFile);
  const QString Sums = QStringLiteral("*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;*.sha256sum;*.sha512sum");
  EXPECT_EQ(Seen.Filter,
            "All files|*|Checksum files|*.sfv;" + Sums + "|Simple file verification|*.sfv|Sum files|" + Sums);
  EXPECT_EQ(Seen.FilterIndex, 2);                      // the SFV pair, as the format chosen
  EXPECT_EQ(Path->text(), "/home/user/sums.sha1sum");  // no extension added
  EXPECT_EQ(Dialog->SelectedFormat(), vfSFV);          // the format stays
  EXPECT_EQ(Dialog->SelectedHashType(), htNone);
  EXPECT_EQ(Settings().SaveLogFileName, QString());  // settings change only through Save

  Answer.clear();  // the chooser was cancelled
  QTest::mouseClick(Browse, Qt::LeftButton);
  EXPECT_EQ(Path->text(), "/home/user/sums.sha1sum");
}

}  // namespace
