// digestor-cli: the headless face of Digestor's engine, for scripts.
#include "uCliOptions.h"
#include "uCliRun.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  QStringList Arguments = App.arguments();
  Arguments.removeFirst();
  if (Arguments.contains(QLatin1String("--help")) || Arguments.contains(QLatin1String("-h"))) {
    std::fputs(CliUsageText().toUtf8().constData(), stdout);
    return 0;
  }
  TCliOptions Options;
  QString Error;
  if (!ParseCliOptions(Arguments, Options, Error)) {
    std::fprintf(stderr, "digestor-cli: %s\n\n%s", Error.toUtf8().constData(), CliUsageText().toUtf8().constData());
    return 2;
  }
  TCliRun Run(std::move(Options), stdout, stderr);
  QTimer::singleShot(0, &App, [&Run] { Run.Start(); });
  return App.exec();
}
