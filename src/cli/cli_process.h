// The process around digestor-cli's run: its standard descriptors, the checked output
// and the signals that end it.
//
// A descriptor 0-2 that is closed at start gets /dev/null, so that nothing the program
// opens later lands there by accident (a settings file, the event loop's descriptors) and then receives
// the output. The output remembers that it was closed: writing to it is then an error, as
// it would have been.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class EventLoop;

struct StandardDescriptors {
  bool closed[3] = {false, false, false};
};
// Call first thing in main(), before anything opens a file.
StandardDescriptors ReserveStandardDescriptors();

// Standard output, written with write(2) and every result checked. After the first
// failure nothing more is written and Error() holds the one-line message to show. A write
// that cannot go on (a reader that does not read) waits in poll, which a signal ending the
// program ends: the output then stops without an error message (Interrupted()).
class CliOutput {
 public:
  CliOutput(int handle, bool was_closed);
  // False once a write failed (this one or an earlier one).
  bool Write(std::string_view bytes);
  // Closes the descriptor, which reports what a delayed write (NFS, a full disk) hit.
  bool Close();
  // For text written through a stdio stream on the same descriptor: flushes and closes
  // Stream, checking its error mark and each step, then counts as closed.
  bool CloseStdio(std::FILE* stream);
  bool Failed() const { return !error_.empty() || interrupted_; }
  bool Interrupted() const { return interrupted_; }
  // "digestor-cli: write error: No space left on device"
  const std::string& Error() const { return error_; }

 private:
  void Fail(int error);
  int handle_;
  bool closed_ = false;
  bool was_closed_;
  bool interrupted_ = false;
  bool pipe_ = false;  // a pipe or a socket: written PIPE_BUF at a time, which never blocks
  std::string error_;
};

// SIGINT and SIGTERM, turned into a call on the event loop's thread: the handler writes
// the signal's number into a pipe that Loop watches and cancels ProcessReadCancel
// (file_reader.h), which ends every wait of a read or of the output at once, on any
// thread. The run then stops its workers, writes the lines of the files finished so far
// and ends with ExitStatus(Signal).
class CliSignals final {
 public:
  CliSignals(EventLoop& loop, std::function<void(int signal)> on_signal);
  ~CliSignals();
  CliSignals(const CliSignals&) = delete;
  CliSignals& operator=(const CliSignals&) = delete;
  // 128 + the signal's number: 130 for SIGINT, 143 for SIGTERM.
  static int ExitStatus(int signal) { return 128 + signal; }
  // The first signal received so far, 0 for none; a run can poll it between files.
  static int Received();

 private:
  std::function<void(int)> on_signal_;
};
