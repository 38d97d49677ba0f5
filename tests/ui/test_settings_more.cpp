// The settings dialog's "More algorithms": one box per newer hash type, in table order and
// captioned as its row, loaded from the stored choice at every opening, stored only on
// Save (before the main window applies it), and kept apart from the six other settings.
#include "dialog_hooks.h"
#include "hash_rows.h"
#include "settings.h"
#include "settings_dialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {

class SettingsMoreAlgorithms : public ::testing::Test {
 protected:
  void SetUp() override { Settings().SetDefaults(); }
  void TearDown() override {
    SetModalHook(nullptr);
    Settings().SetDefaults();
  }

  static QCheckBox* MoreBox(QDialog& Dialog, HashType T) {
    return Dialog.findChild<QCheckBox*>(QStringLiteral("CB_More") + QLatin1String(HashTypeRowName(T)));
  }
  // The types whose boxes are checked.
  static HashTypeSet Checked(QDialog& Dialog) {
    HashTypeSet Result;
    ForEachHashType([&](HashType T) {
      if (QCheckBox* Box = MoreBox(Dialog, T); Box && Box->isChecked()) Result.Include(T);
    });
    return Result;
  }
};

TEST_F(SettingsMoreAlgorithms, NineBoxesInTableOrderCaptionedAsTheirRows) {
  SettingsDialog Dialog([](bool) {});
  auto* Group = Dialog.findChild<QGroupBox*>(QStringLiteral("GroupBox_MoreAlgorithms"));
  ASSERT_NE(Group, nullptr);
  EXPECT_EQ(Group->title(), QStringLiteral("More algorithms"));
  QStringList Captions;
  ForEachHashType([&](HashType T) {
    QCheckBox* Box = MoreBox(Dialog, T);
    EXPECT_EQ(Box != nullptr, !AllHashTypes().Contains(T)) << HashTypeRowName(T);
    if (!Box) return;
    EXPECT_EQ(Box->parentWidget(), Group);
    Captions << Box->text();
  });
  EXPECT_EQ(Captions, QStringList({"SHA224", "SHA384", "SHA3-256", "SHA3-512", "BLAKE2b", "BLAKE2s", "BLAKE3", "XXH3",
                                   "XXH128", "XXH32", "XXH64", "BLAKE2b-256"}));
  // Still a fixed dialog, grown to hold the section.
  EXPECT_EQ(Dialog.minimumSize(), Dialog.maximumSize());
  EXPECT_GE(Dialog.height(), Dialog.layout()->minimumSize().height());
}

TEST_F(SettingsMoreAlgorithms, SaveStoresTheChoiceBeforeApplyingAndCancelKeepsTheStoredOne) {
  Settings().MoreHashTypes = HashTypeSet{htSHA384, htXXH3};
  HashTypeSet AtApply;
  int Applied = 0;
  SettingsDialog Dialog([&](bool) {
    ++Applied;
    AtApply = Settings().MoreHashTypes;
  });
  SetModalHook([&](QDialog& D) {
    EXPECT_EQ(Checked(D), HashTypeSet({htSHA384, htXXH3}));
    MoreBox(D, htXXH3)->click();
    MoreBox(D, htBLAKE3)->click();
    QTest::mouseClick(D.findChild<QPushButton*>(QStringLiteral("BB_Save")), Qt::LeftButton);
    return D.result();
  });
  EXPECT_EQ(ShowModal(Dialog), QDialog::Accepted);
  EXPECT_EQ(Settings().MoreHashTypes, HashTypeSet({htSHA384, htBLAKE3}));
  EXPECT_EQ(AtApply, HashTypeSet({htSHA384, htBLAKE3}));
  EXPECT_EQ(Applied, 1);
  // The other settings did not move.
  EXPECT_EQ(Settings().HashTypes, DefaultHashTypes());
  EXPECT_FALSE(Settings().StayOnTop);
  EXPECT_TRUE(Settings().IncludeHeaderInExport);

  SetModalHook([&](QDialog& D) {
    EXPECT_EQ(Checked(D), HashTypeSet({htSHA384, htBLAKE3}));
    MoreBox(D, htSHA224)->click();
    QTest::mouseClick(D.findChild<QPushButton*>(QStringLiteral("BB_Cancel")), Qt::LeftButton);
    return D.result();
  });
  EXPECT_EQ(ShowModal(Dialog), QDialog::Rejected);
  EXPECT_EQ(Settings().MoreHashTypes, HashTypeSet({htSHA384, htBLAKE3}));
  EXPECT_EQ(Applied, 1);
}

// The lists the window derives from the choice: the rows, and the save-log dialog's types.
TEST(HashRowTypes, RowsAndSaveLogListFollowTheChoiceTheCheckedTypesAndTheLog) {
  EXPECT_EQ(ShownHashTypes(HashTypeSet()), AllHashTypes());
  EXPECT_EQ(ShownHashTypes(HashTypeSet{htMD5, htBLAKE3}),
            HashTypeSet::FromMask(AllHashTypes().Mask() | 1u << htBLAKE3));
  EXPECT_EQ(ShownHashTypes(MoreHashTypesOffered()), EveryHashType());
  EXPECT_EQ(ChosenMoreHashTypes(HashTypeSet{htSHA224}, HashTypeSet{htMD5, htXXH128}),
            HashTypeSet({htSHA224, htXXH128}));
  EXPECT_EQ(ChosenMoreHashTypes(HashTypeSet{htNone}, HashTypeSet{htNone}), HashTypeSet());
  const HashTypeSet Shown = ShownHashTypes(HashTypeSet{htSHA224});
  EXPECT_EQ(SaveLogHashTypes(Shown, HashTypeSet(), htNone), Shown);
  EXPECT_EQ(SaveLogHashTypes(Shown, HashTypeSet{htMD5, htXXH3}, htNone),
            HashTypeSet::FromMask(Shown.Mask() | 1u << htXXH3));
  EXPECT_EQ(SaveLogHashTypes(Shown, HashTypeSet{htNone}, htBLAKE2s),
            HashTypeSet::FromMask(Shown.Mask() | 1u << htBLAKE2s));
}

}  // namespace
