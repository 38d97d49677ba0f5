// GoogleTest main for the test programs that need a Qt application object: a
// QCoreApplication for posted events and the event loop, or, built with
// DIGESTOR_TEST_WINDOWS, a QApplication for widgets. Windows open on the offscreen platform
// unless the environment names another (run under Xvfb with QT_QPA_PLATFORM=xcb to watch).
#ifdef DIGESTOR_TEST_WINDOWS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
