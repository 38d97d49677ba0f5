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
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (const QString info = CommandLineInfoText(arguments); !info.isEmpty()) {
    const QByteArray bytes = info.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) ==
                         static_cast<size_t>(bytes.size());
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  QApplication app(argc, argv);
  RememberNativeArguments(argc, argv);  // what is left once Qt took its own options
  return RunDigestor(app);
}
