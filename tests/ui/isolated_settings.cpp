// Linked into the tests of single windows (log viewer, compare and save-log dialogs,
// settings dialog, hash-text window, About box, icons): the program folder and the
// settings folder point at a temporary folder for the whole run, so that no test reaches
// a real settings file.
#include "settings.h"
#include "storage.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

namespace {

class IsolatedSettings : public ::testing::Environment {
 public:
  void SetUp() override {
    Folder = std::make_unique<QTemporaryDir>();
    SetAppFolder(Folder->path());
    InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor"));
    Settings().SetDefaults();
  }
  void TearDown() override {
    FreeSettings();
    Folder.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> Folder;
};
const auto* const Env = ::testing::AddGlobalTestEnvironment(new IsolatedSettings);

}  // namespace
