// The settings dialog on the real window: every box loads its setting when the dialog
// opens, Save (button or Enter) stores all six and then applies them with Initial = false,
// and every way of cancelling leaves the settings and the next opening untouched.
#include "dialog_hooks.h"
#include "settings.h"
#include "settings_dialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// Ties a check box, by object name and caption, to the setting it should edit. The accessors reach
// the setting without the dialog, so a test can compare the two sides independently.
struct BoxCase {
  const char* Name;
  const char* Caption;
  std::function<bool()> Get;
  std::function<void(bool)> Set;
};

// The position in this list is the test parameter. The two location entries go through GetRemember
// and SetRemember, the others read and write a plain field.
std::vector<BoxCase> BoxCases() {
  return {
      {"CB_StayOnTop", "Stay on top of other windows", [] { return Settings().StayOnTop; },
       [](bool V) { Settings().StayOnTop = V; }},
      {"CB_UpperCaseHash", "Use upper case hashes", [] { return Settings().UpperCaseHash; },
       [](bool V) { Settings().UpperCaseHash = V; }},
      {"CB_ShowToolbarCaptions", "Show captions of buttons in the toolbar", [] { return Settings().ToolbarCaptions; },
       [](bool V) { Settings().ToolbarCaptions = V; }},
      {"CB_RememberLocationMainWindow", "Remember location of the main window",
       [] { return Settings().main_form_location.GetRemember(); },
       [](bool V) { Settings().main_form_location.SetRemember(V); }},
      {"CB_RememberLocationLogViewer", "Remember location of the log viewer",
       [] { return Settings().log_viewer_location.GetRemember(); },
       [](bool V) { Settings().log_viewer_location.SetRemember(V); }},
      {"CB_IncludeHeaderInLogViewerExport", "Include header in the log viewer export",
       [] { return Settings().IncludeHeaderInExport; }, [](bool V) { Settings().IncludeHeaderInExport = V; }},
  };
}

// Each of the six settings, seen through its own box, while all the others hold the opposite
// value: a box wired to the wrong setting shows up as a wrong neighbour.
class SettingsDialogTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    Settings().SetDefaults();
    Cases = BoxCases();
    // Only the setting under test starts false. With parameter 2, ToolbarCaptions is false and the
    // other five are true.
    for (size_t I = 0; I < Cases.size(); ++I) Cases[I].Set(I != GetParam());
  }
  void TearDown() override {
    SetModalHook(nullptr);
    Settings().SetDefaults();
  }

  const BoxCase& Case() const { return Cases[GetParam()]; }
  // Reports a missing box by its name. ASSERT cannot be used here, as it needs a function
  // returning void.
  QCheckBox* Box(SettingsDialog& Dialog, const BoxCase& C) const {
    auto* B = Dialog.findChild<QCheckBox*>(QLatin1String(C.Name));
    EXPECT_NE(B, nullptr) << C.Name;
    return B;
  }
  // Every other setting kept its value.
  void ExpectOthersUntouched() const {
    // SetUp made all the others true, so checking for true is enough; this holds only while a test
    // changes no setting but its own.
    for (size_t I = 0; I < Cases.size(); ++I) {
      if (I != GetParam()) {
        EXPECT_TRUE(Cases[I].Get()) << Cases[I].Name;
      }
    }
  }

  std::vector<BoxCase> Cases;
  std::vector<bool> Applied;  // Initial of every ApplySettings call
  // The tested setting as it was inside the apply callback, which shows whether storing came
  // before applying.
  std::vector<bool> ValueAtApply;
};

TEST_P(SettingsDialogTest, OpensWithTheStoredValuesAndTheCaption) {
  SettingsDialog Dialog([this](bool Initial) { Applied.push_back(Initial); });
  // The checks run inside the hook because the boxes are loaded when the dialog opens, not when it
  // is constructed. Returning Rejected ends the showing without Save, so the callback must stay
  // silent.
  SetModalHook([&](QDialog&) {
    for (size_t I = 0; I < Cases.size(); ++I) {
      QCheckBox* B = Box(Dialog, Cases[I]);
      EXPECT_EQ(B->isChecked(), Cases[I].Get()) << Cases[I].Name;
      EXPECT_EQ(B->text(), QString::fromLatin1(Cases[I].Caption));
    }
    return static_cast<int>(QDialog::Rejected);
  });
  ShowModal(Dialog);
  EXPECT_TRUE(Applied.empty());
}

TEST_P(SettingsDialogTest, SaveStoresThenAppliesOnce) {
  SettingsDialog Dialog([this](bool Initial) {
    Applied.push_back(Initial);
    ValueAtApply.push_back(Case().Get());
  });
  SetModalHook([&](QDialog& D) {
    // On the indicator: a wide box takes clicks on its indicator and caption only.
    QCheckBox* B = Box(Dialog, Case());
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
    // Pressing Save ends the dialog, and D.result() then carries Accepted back through ShowModal.
    QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save")), Qt::LeftButton);
    return D.result();
  });
  EXPECT_EQ(ShowModal(Dialog), QDialog::Accepted);
  EXPECT_TRUE(Case().Get());
  ExpectOthersUntouched();
  // Comparing the whole vector checks both the value and the count: exactly one call, with Initial
  // false.
  EXPECT_EQ(Applied, std::vector<bool>{false});
  // The new value was already stored when the main window applied the settings.
  EXPECT_EQ(ValueAtApply, std::vector<bool>{true});
}

TEST_P(SettingsDialogTest, EnterSaves) {
  SettingsDialog Dialog([this](bool Initial) { Applied.push_back(Initial); });
  SetModalHook([&](QDialog& D) {
    QCheckBox* B = Box(Dialog, Case());
    B->click();
    // Enter is sent to the check box, which has the dialog's default button pressed in its place.
    // The box itself must keep the state set by the click.
    QTest::keyClick(B, Qt::Key_Return);
    return D.result();
  });
  EXPECT_EQ(ShowModal(Dialog), QDialog::Accepted);
  EXPECT_TRUE(Case().Get());
  EXPECT_EQ(Applied, std::vector<bool>{false});
}

enum CancelWay { cwButton, cwEscape, cwClose };

TEST_P(SettingsDialogTest, EveryWayOfCancellingChangesNothing) {
  // Each way gets its own dialog, while Applied is shared and has to stay empty across all three.
  // Since a cancelled setting remains false, every pass starts from the same state.
  for (CancelWay Way : {cwButton, cwEscape, cwClose}) {
    SettingsDialog Dialog([this](bool Initial) { Applied.push_back(Initial); });
    SetModalHook([&](QDialog& D) {
      QCheckBox* B = Box(Dialog, Case());
      B->click();
      // Proves that there really was a change to discard; without it the checks after cancelling
      // would pass even if the click had missed.
      EXPECT_TRUE(B->isChecked());
      switch (Way) {
        case cwButton:
          QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BB_Cancel")), Qt::LeftButton);
          break;
        case cwEscape: QTest::keyClick(B, Qt::Key_Escape); break;
        case cwClose: D.close(); break;
      }
      return D.result();
    });
    EXPECT_EQ(ShowModal(Dialog), QDialog::Rejected) << Way;
    EXPECT_FALSE(Case().Get()) << Way;
    ExpectOthersUntouched();
    EXPECT_TRUE(Applied.empty()) << Way;

    // The same dialog opened again shows the stored value, not the cancelled one.
    SetModalHook([&](QDialog&) {
      EXPECT_FALSE(Box(Dialog, Case())->isChecked()) << Way;
      return static_cast<int>(QDialog::Rejected);
    });
    ShowModal(Dialog);
  }
}

TEST_P(SettingsDialogTest, ASettingChangedElsewhereShowsAtTheNextOpening) {
  SettingsDialog Dialog([](bool) {});
  // The first showing loads the box with false. Only then is the setting changed, so the second
  // showing passes only if the values are loaded again at each opening.
  SetModalHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  ShowModal(Dialog);
  Case().Set(true);
  SetModalHook([&](QDialog&) {
    EXPECT_TRUE(Box(Dialog, Case())->isChecked());
    return static_cast<int>(QDialog::Rejected);
  });
  ShowModal(Dialog);
}

// The range is half open and gives the indices 0 to 5, one for each entry of BoxCases. The upper
// bound must change together with that list: too low skips an entry, too high indexes past its
// end.
INSTANTIATE_TEST_SUITE_P(EachBox, SettingsDialogTest, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& Info) {
                           // The box name becomes part of the test name, so it has to be unique
                           // and made of letters, digits and underscores only.
                           return std::string(BoxCases()[Info.param].Name);
                         });

TEST(SettingsDialogWindow, CaptionButtonsAndFixedSize) {
  SettingsDialog Dialog([](bool) {});
  EXPECT_EQ(Dialog.objectName(), QStringLiteral("FormSettings"));
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Settings"));
  auto* Save = Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save"));
  auto* Cancel = Dialog.findChild<QPushButton*>(QStringLiteral("BB_Cancel"));
  // The pointers are used directly below, so a missing button ends the test here.
  ASSERT_NE(Save, nullptr);
  ASSERT_NE(Cancel, nullptr);
  EXPECT_EQ(Save->text(), QStringLiteral("Save"));
  EXPECT_EQ(Cancel->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(Save->isDefault());
  EXPECT_FALSE(Cancel->isDefault());
  // Equal minimum and maximum sizes make the window fixed; the two checks below set only a lower
  // limit, leaving room for larger fonts or styles.
  EXPECT_EQ(Dialog.minimumSize(), Dialog.maximumSize());
  EXPECT_GE(Dialog.width(), 345);
  EXPECT_GE(Dialog.height(), 258);
  EXPECT_NE(Dialog.findChild<QWidget*>(QStringLiteral("GroupBox_Main")), nullptr);
}

}  // namespace
