// Digestor: checksums and message digests of files and typed text.
#include "uStartup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  return RunDigestor(App);
}
