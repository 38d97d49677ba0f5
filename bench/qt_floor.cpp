// The least any run of digestor-cli can cost: Qt Core and its libraries loaded and a
// QCoreApplication built, nothing else. The whole-process table sets it beside the
// reference tools, so that what is ours can be told from what every Qt program pays.
#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  return 0;
}
