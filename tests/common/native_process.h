// Runs a program with byte-exact arguments (no shell, no QString on the way: names may
// hold any byte) and collects what it writes.
#pragma once

#include <QByteArray>
#include <csignal>
#include <vector>

class QProcess;

struct NativeResult {
  int Exit = -1;  // exit status; -1 when it did not exit normally
  QByteArray Out, Err;
};

enum class NativeStdout { nsPipe, nsClosed, nsDevFull };

NativeResult RunNative(const std::vector<QByteArray>& Args, const QByteArray& Folder,
                       NativeStdout Stdout = NativeStdout::nsPipe);

// The signals that end digestor-cli's run, and the exit status each gives.
struct SignalCase {
  int Signal;
  int Exit;
};
inline constexpr SignalCase SignalCases[] = {{SIGINT, 130}, {SIGTERM, 143}};
// Sends Signal to the running P and waits up to 20 s for it to end: its exit status, -1
// when it did not exit normally in time.
int SignalAndWait(QProcess& P, int Signal);
