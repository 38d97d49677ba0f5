// GoogleTest main for the tests of single windows (log viewer, compare and save-log dialogs,
// settings dialog, hash-text window, About box, icons): a QApplication on the offscreen
// platform, with the program folder and the settings folder pointed at a temporary folder
// so that no test reaches a real settings file.
#include "uSettings.h"
#include "uStorage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QTemporaryDir Folder;
  SetAppFolder(Folder.path());
  InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor"));
  Settings().SetDefaults();
  ::testing::InitGoogleTest(&argc, argv);
  const int Result = RUN_ALL_TESTS();
  FreeSettings();
  return Result;
}
