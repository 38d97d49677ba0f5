// GoogleTest main for the log viewer's and the compare and save-log dialogs' tests: a
// QApplication on the offscreen platform, the program folder pointed at a temporary
// folder so that no test reaches a real settings file.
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
