// Runs a program with byte-exact arguments (no shell, no QString on the way: names may
// hold any byte) and collects what it writes.
#pragma once

#include <QByteArray>
#include <vector>

struct TNativeResult {
  int Exit = -1;  // exit status; -1 when it did not exit normally
  QByteArray Out, Err;
};

enum class TNativeStdout { nsPipe, nsClosed, nsDevFull };

TNativeResult RunNative(const std::vector<QByteArray>& Args, const QByteArray& Folder,
                        TNativeStdout Stdout = TNativeStdout::nsPipe);
