// Digestor: checksums and message digests of files and typed text.
#include "path_codec.h"
#include "startup.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
  // "--help" and "--version" are answered before Qt opens a display: they work on a
  // terminal without one, and no window appears.
  QStringList Arguments;
  for (int I = 1; I < argc; ++I) Arguments.append(QString::fromLocal8Bit(argv[I]));
  if (const QString Info = CommandLineInfoText(Arguments); !Info.isEmpty()) {
    const QByteArray Bytes = Info.toLocal8Bit();
    const bool Written = std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), stdout) ==
                         static_cast<size_t>(Bytes.size());
    return std::fflush(stdout) == 0 && Written ? 0 : 1;
  }
  QApplication App(argc, argv);
  RememberNativeArguments(argc, argv);  // what is left once Qt took its own options
  return RunDigestor(App);
}
