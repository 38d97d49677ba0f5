// digestor-cli: the headless face of Digestor's engine, for scripts.
#include "uCliCheck.h"
#include "uCliOptions.h"
#include "uCliProcess.h"
#include "uCliRun.h"
#include "uPathCodec.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

void PrintError(const QString& Line) {
  const QByteArray Bytes = PathToNative(Line) + '\n';
  [[maybe_unused]] const ssize_t Ignored = ::write(STDERR_FILENO, Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

// The output's last check decides over a run that went well: lost lines are a failure.
int Finished(TCliOutput& Output, int Status) {
  if (Output.CloseStdio(stdout)) return Status;
  PrintError(Output.Error());
  return Status == 0 ? 1 : Status;
}

}  // namespace

int main(int argc, char** argv) {
  const TStandardDescriptors Reserved = ReserveStandardDescriptors();
  QCoreApplication App(argc, argv);
  RememberNativeArguments(argc, argv);
  TCliOutput Output(STDOUT_FILENO, Reserved.Closed[STDOUT_FILENO]);
  TCliOptions Options;
  QString Error;
  if (!ParseCliOptions(NativeArguments(), Options, Error)) {
    PrintError(CliUsageErrorLine(Error));
    return 2;
  }
  if (Options.Help || Options.Version) {
    Output.Write((Options.Help ? CliUsageText() : CliVersionText()).toUtf8());
    return Finished(Output, 0);
  }
  TCliSignals Signals([](int Signal) { QCoreApplication::exit(TCliSignals::ExitStatus(Signal)); });
  if (Options.Check) {
    TCliCheckRun Check(std::move(Options), Output, stderr);
    QTimer::singleShot(0, &App, [&Check] { Check.Start(); });
    return Finished(Output, App.exec());
  }
  TCliRun Run(std::move(Options), Output, stderr);
  QTimer::singleShot(0, &App, [&Run] { Run.Start(); });
  const int Status = App.exec();
  return Finished(Output, Status);
}
