// The newer hash types in the main window: the default window keeps the ten rows, the
// settings' "More algorithms" add and remove rows (with the window's height following),
// the rows' commands, the export, Hash Text and the compare modes cover them, the choice
// survives a restart, an old settings file still gives the ten, the save-log dialog offers
// what is shown or logged, and a checksum list of a newer type is verified without its row.
#include "path_codec.h"
#include "test_main_fixture.h"

#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_rows.h"
#include "log_viewer.h"
#include "save_log_dialog.h"
#include "settings.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The engine's digest of Data, as the window shows it (lower case).
QString EngineDigest(HashType Type, const QByteArray& Data) {
  DigestorList Digestors;
  Digestors.Init(HashTypeSet{Type});
  Digestors.UpdateText(TextOf(Data));
  Digestors.Final();
  DigestList Hashes;
  StoreDigests(Digestors, Hashes);
  return QString::fromStdString(FormatDigest(Hashes.GetDigest(Type), false));
}

}  // namespace

class MoreTypesTest : public MainWindowTest {
 protected:
  // The settings dialog, opened from the menu, with exactly the boxes of Chosen checked
  // under "More algorithms", saved.
  void ChooseInSettings(HashTypeSet Chosen) {
    ModalAnswer = [Chosen](QDialog& Dialog) {
      EXPECT_EQ(Dialog.objectName(), QStringLiteral("FormSettings"));
      ForEachHashType([&](HashType T) {
        auto* Box = Dialog.findChild<QCheckBox*>(QStringLiteral("CB_More") + QLatin1String(HashTypeRowName(T)));
        EXPECT_EQ(Box != nullptr, MoreHashTypesOffered().Contains(T)) << HashTypeRowName(T);
        if (Box) Box->setChecked(Chosen.Contains(T));
      });
      QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save")), Qt::LeftButton);
      return Dialog.result();
    };
    TriggerAction(Main, "ActionSettings");
    ModalAnswer = {};
  }

  // The names of the rows a person sees, top to bottom.
  QStringList VisibleRows() const {
    QStringList Rows;
    ForEachHashType([&](HashType T) {
      auto* Check = Box((QStringLiteral("CheckBox") + QLatin1String(HashTypeRowName(T))).toLatin1().constData());
      if (Check && Check->isVisible()) Rows << Check->text();
    });
    return Rows;
  }

  // The rows panel ends at its last visible row: hidden rows take no room.
  void ExpectRowsPanelFitsItsRows(const char* LastRow) const {
    auto* Panel = Main->findChild<QWidget*>(QStringLiteral("Panel_HashRows"));
    ASSERT_NE(Panel, nullptr);
    const QWidget* Last = Edit(LastRow);
    ASSERT_TRUE(Last->isVisible());
    EXPECT_LE(Panel->height() - (Last->geometry().bottom() + 1), 2) << LastRow;
  }

  // The entries of the save-log dialog's hash-type list, the dialog cancelled.
  QStringList SaveLogOffers() {
    QStringList Offered;
    ModalAnswer = [&](QDialog& Dialog) {
      auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
      for (int I = 0; I < Types->count(); ++I) Offered << Types->itemText(I);
      return int(QDialog::Rejected);
    };
    TriggerAction(Main, "ActionSaveLog");
    ModalAnswer = {};
    return Offered;
  }

  static HashTypeSet MoreTypes() { return MoreHashTypesOffered(); }
};

TEST_F(MoreTypesTest, TheDefaultWindowShowsTheTenRowsCheckedButMD2AndNoRoomForTheOthers) {
  StartSession();
  EXPECT_EQ(VisibleRows(),
            QStringList({"CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512", "RMD128", "RMD160", "ED2K"}));
  EXPECT_EQ(Main->RowTypes(), AllHashTypes());
  EXPECT_EQ(Main->GetSelectedHashTypes(), DefaultHashTypes());
  EXPECT_EQ(Main->Worker()->HashTypes(), DefaultHashTypes());
  EXPECT_EQ(CountHashTypes(MoreTypes()), 12);
  ForEachHashType([&](HashType T) {
    if (!MoreTypes().Contains(T)) return;
    const QString Row = QLatin1String(HashTypeRowName(T));
    // Built from the table, named after it, waiting hidden and unchecked.
    auto* Check = Main->findChild<QCheckBox*>(QStringLiteral("CheckBox") + Row);
    ASSERT_NE(Check, nullptr) << Row.toStdString();
    EXPECT_EQ(Check->text(), QString::fromStdString(HashTypeToString(T)));
    EXPECT_FALSE(Check->isChecked());
    for (const char* Part : {"SB_Select", "SB_Copy", "SB_Compare", "Edit"})
      EXPECT_FALSE(Main->findChild<QWidget*>(QLatin1String(Part) + Row)->isVisible()) << Part << Row.toStdString();
  });
  ExpectRowsPanelFitsItsRows("EditED2K");
  // Select All checks what is shown, not the hidden rows.
  TriggerAction(Main, "ActionSelectNone");
  TriggerAction(Main, "ActionSelectAll");
  EXPECT_EQ(Main->Worker()->HashTypes(), AllHashTypes());
}

TEST_F(MoreTypesTest, ChosenTypesGetCheckedRowsWithTheEnginesDigestsAndTheWindowGrowsAndShrinksBack) {
  StartSession();
  const int CompactTen = Main->CompactHeight();
  const int MinimumTen = Main->minimumHeight();
  const int HeightTen = Main->height();
  TriggerAction(Main, "ActionSelectAll");  // MD2 too

  ChooseInSettings(MoreTypes());
  EXPECT_EQ(Settings().MoreHashTypes, MoreTypes());
  EXPECT_EQ(VisibleRows().size(), 22);
  EXPECT_EQ(VisibleRows().mid(10), QStringList({"SHA224", "SHA384", "SHA3-256", "SHA3-512", "BLAKE2b", "BLAKE2s",
                                                "BLAKE3", "XXH3", "XXH128", "XXH32", "XXH64", "BLAKE2b-256"}));
  EXPECT_EQ(Main->GetSelectedHashTypes(), EveryHashType());
  EXPECT_EQ(Main->Worker()->HashTypes(), EveryHashType());
  // Twelve rows more, each as tall as a row of the ten; the minimum follows, the messages
  // panel stays closed.
  const int RowStep = Edit("EditMD2")->geometry().top() - Edit("EditCRC32")->geometry().top();
  EXPECT_EQ(Main->CompactHeight(), CompactTen + 12 * RowStep);
  EXPECT_EQ(Main->minimumHeight(), MinimumTen + 12 * RowStep);
  EXPECT_EQ(Main->ClientHeight(), Main->CompactHeight());
  ExpectRowsPanelFitsItsRows("EditBLAKE2B256");

  const QByteArray Data("The quick brown fox jumps over the lazy dog");
  Drop({MakeFile(QStringLiteral("fox.txt"), Data)});
  ASSERT_TRUE(WaitUntilFinished(1));
  ForEachHashType([&](HashType T) {
    SCOPED_TRACE(HashTypeRowName(T));
    EXPECT_EQ(Edit((QStringLiteral("Edit") + QLatin1String(HashTypeRowName(T))).toLatin1().constData())->text(),
              EngineDigest(T, Data));
  });
  // Known answers beside the engine's (FIPS 180-4 for SHA-224, the published BLAKE3,
  // XXH64 and BLAKE2b-256 values).
  EXPECT_EQ(Edit("EditSHA224")->text(), QStringLiteral("730e109bd7a8a32b1cb9d9a09aa2325d2430587ddbc0c38bad911525"));
  EXPECT_EQ(Edit("EditBLAKE3")->text(),
            QStringLiteral("2f1514181aadccd913abd94cfa592701a5686ab23f8df1dff1b74710febc6d4a"));
  EXPECT_EQ(Edit("EditXXH64")->text(), QStringLiteral("0b242d361fda71bc"));
  EXPECT_EQ(Edit("EditBLAKE2B256")->text(),
            QStringLiteral("01718cec35cd3d796dd00020e0bfecb473ad23457d063b75eff29c0ffa2e58a9"));

  // The export lists every checked row, the newer ones under their stored names.
  TriggerAction(Main, "ActionExportToClipboard");
  const QString Export = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(
      Export.contains(QStringLiteral("\r\nSHA3-256: ") + EngineDigest(htSHA3_256, Data) + QStringLiteral("\r\n")));
  EXPECT_TRUE(Export.contains(QStringLiteral("\r\nXXH128: ") + EngineDigest(htXXH128, Data) + QStringLiteral("\r\n")));
  EXPECT_TRUE(
      Export.endsWith(QStringLiteral("BLAKE2b-256: ") + EngineDigest(htBLAKE2b256, Data) + QStringLiteral("\r\n")));

  // The row's buttons: copy, and select only this type.
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CopyBLAKE2B")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), EngineDigest(htBLAKE2b, Data));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("BLAKE2b copied"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_SelectXXH3")), Qt::LeftButton);
  EXPECT_EQ(Main->Worker()->HashTypes(), HashTypeSet({htXXH3}));
  Main->HashText("abc");
  EXPECT_EQ(Edit("EditXXH3")->text(), EngineDigest(htXXH3, "abc"));
  EXPECT_TRUE(Edit("EditMD5")->text().isEmpty());
  TriggerAction(Main, "ActionSelectAll");
  EXPECT_EQ(Main->Worker()->HashTypes(), EveryHashType());
  Main->HashText("abc");
  EXPECT_EQ(Edit("EditSHA384")->text(),
            QStringLiteral("cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
                           "8086072ba1e7cc2358baeca134c825a7"));

  // Taken away again: the rows go, are no longer computed, and the window is as before.
  ChooseInSettings(HashTypeSet());
  EXPECT_EQ(VisibleRows().size(), 10);
  EXPECT_EQ(Main->Worker()->HashTypes(), AllHashTypes());
  EXPECT_EQ(Main->CompactHeight(), CompactTen);
  EXPECT_EQ(Main->minimumHeight(), MinimumTen);
  EXPECT_EQ(Main->height(), HeightTen);
}

TEST_F(MoreTypesTest, AnOpenMessagesPanelKeepsItsHeightWhenRowsAreAdded) {
  StartSession();
  TriggerAction(Main, "ActionToggleMessages");
  const int Messages = Main->ClientHeight() - Main->CompactHeight();
  ASSERT_EQ(Messages, 80);
  ChooseInSettings(HashTypeSet{htBLAKE3, htSHA3_256});
  EXPECT_EQ(VisibleRows().size(), 12);
  EXPECT_EQ(Main->ClientHeight() - Main->CompactHeight(), Messages);
}

TEST_F(MoreTypesTest, TheChoiceAndTheCheckedNewRowsComeBackAfterARestart) {
  StartSession();
  ChooseInSettings(HashTypeSet{htSHA3_256, htBLAKE3});
  Box("CheckBoxSHA3_256")->setChecked(false);
  Box("CheckBoxMD2")->setChecked(false);
  EndSession();
  QFile File(AppFolder.filePath(QStringLiteral("Settings.ini")));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Saved = File.readAll();
  EXPECT_TRUE(Saved.contains("HashTypes=CRC32,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K,BLAKE3\r\n"));
  EXPECT_TRUE(Saved.contains("MoreHashTypes=SHA3-256,BLAKE3\r\n"));

  StartSession();
  EXPECT_EQ(VisibleRows().mid(10), QStringList({"SHA3-256", "BLAKE3"}));
  EXPECT_FALSE(Box("CheckBoxSHA3_256")->isChecked());
  EXPECT_TRUE(Box("CheckBoxBLAKE3")->isChecked());
  EXPECT_EQ(Main->Worker()->HashTypes(),
            HashTypeSet::FromMask((AllHashTypes().Mask() & ~HashTypeSet{htMD2}.Mask()) | HashTypeSet{htBLAKE3}.Mask()));
  ExpectRowsPanelFitsItsRows("EditBLAKE3");
}

// Settings files the window did not write: an old one knows only the ten; one edited by
// hand may check a newer type without choosing it.
struct OldSettingsCase {
  const char* File;
  QStringList ExtraRows;
  HashTypeSet Checked;
};

class OldSettingsTest : public MoreTypesTest, public ::testing::WithParamInterface<OldSettingsCase> {};

TEST_P(OldSettingsTest, GivesTheRowsAndTheCheckedTypes) {
  QFile File(AppFolder.filePath(QStringLiteral("Settings.ini")));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(GetParam().File);
  File.close();
  StartSession();
  EXPECT_EQ(VisibleRows().mid(10), GetParam().ExtraRows);
  EXPECT_EQ(VisibleRows().size(), 10 + GetParam().ExtraRows.size());
  EXPECT_EQ(Main->GetSelectedHashTypes(), GetParam().Checked);
  EXPECT_EQ(Main->Worker()->HashTypes(), GetParam().Checked);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldSettingsTest,
    ::testing::Values(
        OldSettingsCase{"[General]\r\nUpperCaseHash=0\r\nHashTypes=CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,"
                        "RipeMD160,ED2K\r\nToolbarCaptions=0\r\n",
                        {},
                        AllHashTypes()},
        OldSettingsCase{"[General]\r\nHashTypes=MD5,SHA1\r\n", {}, HashTypeSet{htMD5, htSHA1}},
        OldSettingsCase{"[General]\r\nHashTypes=MD5,XXH128\r\n", {"XXH128"}, HashTypeSet{htMD5, htXXH128}},
        OldSettingsCase{"[General]\r\nHashTypes=MD5,XXH64\r\nMoreHashTypes=BLAKE2b-256,XXH32\r\n",
                        {"XXH32", "XXH64", "BLAKE2b-256"},
                        HashTypeSet{htMD5, htXXH64}},
        OldSettingsCase{
            "[General]\r\nHashTypes=MD5\r\nMoreHashTypes=SHA224,MD4,Bogus\r\n", {"SHA224"}, HashTypeSet{htMD5}}));

TEST_F(MoreTypesTest, TheSaveLogListOffersTheTenAndTheNewerTypesShownOrLogged) {
  StartSession();
  const QStringList Ten{"Auto",   "CRC32",  "MD2",       "MD4",       "MD5", "SHA1",
                        "SHA256", "SHA512", "RipeMD128", "RipeMD160", "ED2K"};
  EXPECT_EQ(SaveLogOffers(), Ten);
  ChooseInSettings(HashTypeSet{htBLAKE3, htXXH3});
  SelectOnly({htBLAKE3});
  Drop({MakeFile(QStringLiteral("a.txt"), "a")});
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_EQ(SaveLogOffers(), Ten + QStringList({"BLAKE3", "XXH3"}));
  // XXH3's row goes, and so does BLAKE3's, but the log holds BLAKE3 digests.
  ChooseInSettings(HashTypeSet());
  EXPECT_EQ(SaveLogOffers(), Ten + QStringList({"BLAKE3"}));
}

TEST_F(SaveLogTest, ASumFileOfANewerTypeHoldsItsDigestsAndAnSfvFileWarns) {
  StartSession();
  Settings().MoreHashTypes = HashTypeSet{htBLAKE2b};
  Main->ApplySettings(false);
  SelectOnly({htBLAKE2b});
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  const QString Target = DataFolder.filePath(QStringLiteral("B2SUMS"));
  AnswerSaveLog(QStringLiteral("Sum file (MD5SUM, SHA1SUM, etc)"), QStringLiteral("BLAKE2b"), lnNamesOnly, Target);
  TriggerAction(Main, "ActionSaveLog");
  QFile File(Target);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Content = File.readAll();
  EXPECT_EQ(Content, EngineDigest(htBLAKE2b, "abc").toLatin1() + "  abc.txt\r\n") << Content.toStdString();
  EXPECT_EQ(Main->Messages().Count(), 0);

  // An SFV file holds it too, once the user agreed, and the writer's warning reaches the messages.
  BoxAnswer = QMessageBox::Yes;
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("BLAKE2b"), lnNamesOnly,
                DataFolder.filePath(QStringLiteral("list.sfv")));
  TriggerAction(Main, "ActionSaveLog");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].icon, QMessageBox::Question);
  EXPECT_TRUE(Boxes[0].text.startsWith(QStringLiteral("cksfv and rhash read only CRC32")))
      << Boxes[0].text.toStdString();
  ASSERT_EQ(Main->Messages().Count(), 1);
  EXPECT_EQ(Main->Messages().Line(0).kind, mkWarning);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral(
      "An SFV file is meant for CRC32 digests; other tools may not read the BLAKE2b digests written here.")))
      << Main->Messages().Line(0).text.toStdString();
}

TEST_F(MoreTypesTest, ABlake3ListIsVerifiedWithoutARowAndTheLogShowsOnlyItsColumn) {
  StartSession();
  SelectOnly({htMD5});
  const QByteArray Good("good"), Bad("bad");
  MakeFile(QStringLiteral("good.txt"), Good);
  MakeFile(QStringLiteral("bad.txt"), Bad);
  const QString List = MakeFile(QStringLiteral("list.b3"), EngineDigest(htBLAKE3, Good).toLatin1() + "  good.txt\n" +
                                                               EngineDigest(htBLAKE3, Good).toLatin1() + "  bad.txt\n");
  Main->ProcessCommandLine({QStringLiteral("--verify"), List});
  ASSERT_TRUE(WaitUntilFinished(2, 60000));
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0; }));
  // The window keeps its ten rows; the check computed what the list needs.
  EXPECT_EQ(VisibleRows().size(), 10);
  EXPECT_EQ(Main->Worker()->HashTypes(), HashTypeSet({htMD5}));
  LogViewer& Viewer = *AppWindows().log_viewer;
  EXPECT_EQ(Viewer.Model().Verdict(0), cvOK);
  EXPECT_EQ(Viewer.Model().Verdict(1), cvFailed);
  QStringList Columns;
  for (int C = 0; C < Viewer.Model().columnCount(); ++C)
    if (Viewer.Model().IsColumnVisible(C)) Columns << Viewer.Model().ColumnCaption(C);
  // Only the list's BLAKE3 was computed: the checked MD5 row is for the files the user adds.
  EXPECT_EQ(Columns, QStringList({"#", "File", "Size", "Verdict", "BLAKE3"}));
  EXPECT_EQ(Viewer.Model().Cell(1, LogModel::HashColumn(htBLAKE3)), EngineDigest(htBLAKE3, Bad));
}

TEST_F(MoreTypesTest, CompareHashAndTheCompareModesWorkOnANewerTypeAlone) {
  StartSession();
  ChooseInSettings(HashTypeSet{htSHA3_512});
  SelectOnly({htSHA3_512});
  const QString A = MakeFile(QStringLiteral("a.txt"), "same");
  const QString C = MakeFile(QStringLiteral("c.txt"), "different");
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  // A download page's digest in upper case, pasted: the row's type and digest are compared.
  QGuiApplication::clipboard()->setText(EngineDigest(htSHA3_512, "same").toUpper());
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareSHA3_512")), Qt::LeftButton);
  CompareDialog* Compare = AppWindows().compare;
  ASSERT_TRUE(Compare->isVisible());
  EXPECT_EQ(Compare->CompareType(), htSHA3_512);
  EXPECT_EQ(Compare->CompareDigest(), EngineDigest(htSHA3_512, "same"));
  EXPECT_EQ(Compare->AvailableDigests().HashTypes(), HashTypeSet({htSHA3_512}));
  EXPECT_EQ(Compare->findChild<QLabel*>(QStringLiteral("Label_HashType"))->text(),
            QStringLiteral("matches the SHA3-512"));
  Compare->close();

  // SHIFT while dropping: the next file's SHA3-512 differs, and the window says so.
  Drop({C}, Qt::ShiftModifier);
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_TRUE(AppWindows().compare_files->isVisible());
  ASSERT_GE(Main->Messages().Count(), 1);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral("] Hashes of files do not match")));
}
