// Reading the files the user names, in standard C++: the path is the system's bytes, and
// what cannot be opened or read is said by errno or by one of the program's own reasons,
// which the caller turns into its messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include <sys/stat.h>

// Ends the waits of reads that may block (pipes, FIFOs, terminals, devices): once Cancel
// was called, such a read through a stream watching this token returns 0, as at the end,
// until Reset. Cancel is safe in a signal handler.
class ReadCancel {
 public:
  ReadCancel();
  ~ReadCancel();
  ReadCancel(const ReadCancel&) = delete;
  ReadCancel& operator=(const ReadCancel&) = delete;
  void Cancel();
  void Reset();
  bool Cancelled() const { return cancelled_.load(); }
  // Readable while cancelled; -1 when the system gave no descriptor (a wait then looks at
  // the flag every kPollFallbackMs).
  int Handle() const { return event_handle_; }
  static constexpr int kPollFallbackMs = 20;

 private:
  int event_handle_ = -1;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> written_{false};  // a Cancel wrote to FHandle since the last Reset read it
};

// The token every blocking read of the process watches besides its own: digestor-cli
// cancels it when a signal asks the program to end.
ReadCancel& ProcessReadCancel();

// Waits until Handle has something to read (or its end), for Events, or one of the tokens
// (Cancel may be null; the process token is always watched) is cancelled: false then.
// EventsMask is POLLIN or POLLOUT.
bool WaitForHandle(int handle, short events, const ReadCancel* cancel);

// digestor-cli found descriptor 0 closed at its start (it holds /dev/null since): reading
// standard input is then an error, "Bad file descriptor", as it would have been.
void SetStandardInputClosed(bool closed);

// A file that could not be opened or read.
class FileReadError final : public std::exception {
 public:
  enum class Stage { kOpen, kRead };
  enum class Reason { kSystem, kNotRegularFile };
  FileReadError(Stage stage, Reason reason, int error) : stage_(stage), reason_(reason), error_(error) {}
  Stage stage() const { return stage_; }
  Reason reason() const { return reason_; }
  int error() const { return error_; }  // the errno with Reason::kSystem
  const char* what() const noexcept override;

 private:
  Stage stage_;
  Reason reason_;
  int error_;
};

// A file opened by descriptor for reading. kOpenRead takes a regular file only (a settings
// file that is a FIFO or a device would block or never end) and refuses anything else
// without blocking on it. kOpenAny, for what the user names to be hashed, takes whatever
// the path names but a folder: a regular file, a FIFO (opened without waiting for a
// writer; the first read waits for one), a character or block device, a terminal.
// kStandardInput reads a copy of descriptor 0 whatever it is; the path is only its name.
// The path may be of any length. Opening throws FileReadError of Stage::kOpen.
class FileReader {
 public:
  enum class Mode { kOpenRead, kOpenAny, kStandardInput };
  FileReader(const std::string& native, Mode mode);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Up to count bytes, 0 at the end; a failed read throws FileReadError of Stage::kRead.
  // A read of anything but a regular file waits in poll, so that the cancel token (or the
  // process token) ends it at once, returning 0.
  std::int64_t Read(void* buffer, std::int64_t count);
  std::int64_t Size() const;  // asks the system again
  std::int64_t Position() const { return position_; }
  const std::string& Path() const { return path_; }
  // False for files whose reported size says nothing about their length: an empty size
  // (pseudo-files such as /proc/version), any file on proc or sysfs, and everything that
  // is not a regular file. Such a file is read until a read returns nothing; for the others
  // the size bounds the read, so a file that shrinks while it is read is an error.
  bool SizeIsLength() const { return size_is_length_; }
  // The size the file had when it was opened.
  std::int64_t OpenedSize() const { return opened_size_; }
  // A regular file on a real file system: one whose change while it is read can be told.
  bool WatchesChanges() const { return watch_changes_; }
  // Set before reading: the token whose Cancel ends a waiting read.
  void SetCancel(const ReadCancel* cancel) { cancel_ = cancel; }
  // For a regular file: true when its size, modification or change time differ from when
  // it was opened, or its path now names another file (replaced, moved away or removed).
  bool ChangedSinceOpened() const;

 private:
  std::string path_;
  int handle_ = -1;
  std::int64_t position_ = 0;
  std::int64_t opened_size_ = 0;
  bool size_is_length_ = true;
  bool watch_changes_ = false;
  bool polled_ = false;  // reads wait in poll: anything but a regular file
  struct stat opened_ {};
  const ReadCancel* cancel_ = nullptr;
};
