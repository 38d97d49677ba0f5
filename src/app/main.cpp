// Digestor: checksums and message digests of files and typed text.
#include "uPathCodec.h"
#include "uStartup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  RememberNativeArguments(argc, argv);  // what is left once Qt took its own options
  return RunDigestor(App);
}
