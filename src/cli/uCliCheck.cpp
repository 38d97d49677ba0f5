#include "uCliCheck.h"

#include "uChecksumNames.h"
#include "uPathCodec.h"

#include <QCoreApplication>

TCliCheckRun::TCliCheckRun(TCliOptions AOptions, TCliOutput& AOutput, std::FILE* AErr)
    : Options(std::move(AOptions)), Output(AOutput), Err(AErr) {
  // With no checksum file named, standard input is read, as sha256sum -c does.
  if (Options.Paths.isEmpty()) Options.Paths.append(QStringLiteral("-"));
  Controller.SetListener(this);
}

TCliCheckRun::~TCliCheckRun() { Controller.SetListener(nullptr); }

void TCliCheckRun::Start() { NextChecksumFile(); }

void TCliCheckRun::NextChecksumFile() {
  while (NextPath < Options.Paths.size() && !Output.Failed()) {
    Current = std::make_unique<TChecksumFileRun>();
    Current->Path = Options.Paths[NextPath++];
    Current->Reader.ForcedType = Options.CheckType;
    Current->Reader.ReadFile(Current->Path);
    Current->Reporter.emplace(PathToNative(Current->Path), Current->Reader, Options.CheckReport);
    if (Current->Reader.Error() != cfNone || Current->Reader.Entries().empty()) {
      EndChecksumFile();
      continue;
    }
    Current->Check = std::make_unique<TChecksumCheck>(Current->Reader.Entries(), ChecksumFileFolder(Current->Path));
    // The worker's types apply from its next file on, and it is idle between checksum
    // files: each gets the types its own lines need.
    THashTypes Types;
    for (const TCheckFile& File : Current->Check->Files())
      Types = THashTypes::FromMask(Types.Mask() | File.Types.Mask());
    Controller.SetHashTypes(Types);
    Current->FirstNumber = FileQueue.Taken();
    for (const TCheckFile& File : Current->Check->Files()) FileQueue.Push(ListedPathToString(File.Path));
    if (!Started) {
      Started = true;
      // A thread the system will not make (a limit of processes or of memory): nothing
      // can be checked, and the run says so instead of waiting for ever.
      if (!Controller.Start()) {
        static const char Text[] = "digestor-cli: cannot start a thread to hash with\n";
        std::fwrite(Text, 1, sizeof Text - 1, Err);
        AllPassed = false;
        NextPath = Options.Paths.size();
        Finish();
      }
    }
    return;
  }
  Finish();
}

void TCliCheckRun::HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* /*Record*/) {
  switch (Notice.Kind) {
    case wnFileStarted:
      Hashed = false;
      WorkerError.clear();
      break;
    case wnFileHashed: Hashed = true; break;
    case wnError: WorkerError = Notice.Text; break;
    default: break;
  }
}

void TCliCheckRun::FileDone(THashFile& Record, std::uint64_t FileNumber) {
  if (!Current || !Current->Check) return;
  TChecksumCheck& Check = *Current->Check;
  const auto Index = static_cast<int>(FileNumber - Current->FirstNumber - 1);
  if (Index < 0 || Index >= static_cast<int>(Check.Files().size())) return;
  if (Hashed) {
    Check.SetDigests(Index, Record.HashList);
  } else {
    // Cancelled files stay pending: only a signal cancels, and it ends the run.
    if (!WorkerError.isEmpty()) {
      const QByteArray& Path = Check.Files()[static_cast<size_t>(Index)].Path;
      const TListedFileFailure F = DescribeListedFileFailure(Path, WorkerError);
      Check.SetFailure(Index, F.Missing, F.Reason);
    }
  }
  ++Current->Done;
  Write(Current->Reporter->Decided(Check));
  if (Current->Done == static_cast<int>(Check.Files().size())) {
    EndChecksumFile();
    NextChecksumFile();
  }
}

void TCliCheckRun::EndChecksumFile() {
  Write(Current->Reporter->Rest(Current->Check.get()));
  AllPassed = AllPassed && ChecksumFilePassed(Current->Reader, Current->Check.get(), Options.CheckReport);
}

void TCliCheckRun::Write(const std::vector<TReportLine>& Lines) {
  for (const TReportLine& L : Lines) {
    if (!L.ToStdErr) {
      Pending += L.Text + '\n';
      continue;
    }
    // A standard-error line keeps its place among the verdicts, as on a terminal showing both.
    FlushOutput();
    std::fwrite(L.Text.constData(), 1, static_cast<size_t>(L.Text.size()), Err);
    std::fputc('\n', Err);
    std::fflush(Err);
  }
}

bool TCliCheckRun::FlushOutput() {
  if (!Pending.isEmpty()) Output.Write(std::exchange(Pending, {}));
  return !Output.Failed();
}

void TCliCheckRun::NotificationsHandled() {
  if (!FlushOutput()) Finish();  // the output is lost: nothing more is worth checking
}

void TCliCheckRun::Finish() {
  FlushOutput();
  AllPassed = AllPassed && NextPath >= Options.Paths.size();
  QCoreApplication::exit(ExitCode());
}
