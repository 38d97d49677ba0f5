// Byte streams: the file layer of the program and an in-memory stream for tests and
// for building whole files before they are written.
#pragma once

#include "file_reader.h"

#include <cstdint>
#include <memory>
#include <string>

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes up to Count bytes; returns how many were accepted.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;

  // Exactly Count bytes or ReadError ("Stream read error", or for a file "Cannot read
  // file "name". It ended early").
  void ReadBuffer(void* buffer, std::int64_t count);
  // All Count bytes (short writes retried) or WriteError ("Stream write error").
  void WriteBuffer(const void* buffer, std::int64_t count);
  // The rest of the stream from the current position.
  std::string ReadAll();

 protected:
  // The message of a stream that ended before ReadBuffer had its bytes.
  virtual std::string EndedEarlyText() const;
};

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string initial) : data_(std::move(initial)) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  std::int64_t Position() const override { return position_; }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

// A file opened by descriptor, for a path of the system's bytes; reading goes through
// FileReader (file_reader.h), whose errors become the program's messages. fmOpenRead takes a regular file only (a
// settings file that is a FIFO or a device would block or never end) and refuses anything else without blocking on it.
// fmOpenAny, for what the user names to be hashed, takes whatever the path names but a folder: a regular file, a FIFO
// (opened without waiting for a writer; the first read waits for one), a character or block device, a terminal. The
// path may be of any length.
class FileStream final : public Stream {
 public:
  // fmStandardInput reads a copy of descriptor 0 whatever it is (a pipe, a terminal, a
  // file); the path is only its name ("-" on the command line).
  enum Mode { fmOpenRead, fmCreate, fmStandardInput, fmOpenAny };
  FileStream(const std::string& path, Mode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // A read error names the file and the system's reason. A read of anything but a regular
  // file waits in poll, so that Cancel (or the process token) ends it at once.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Size() const override;
  std::int64_t Position() const override { return reader_ ? reader_->Position() : position_; }
  const std::string& FileName() const { return path_; }
  // False for files whose reported size says nothing about their length: an empty size
  // (pseudo-files such as /proc/version), any file on proc or sysfs, and everything that
  // is not a regular file. Such a file is read until a read returns nothing; for the others
  // the size bounds the read, so a file that shrinks while it is read is an error.
  bool SizeIsLength() const { return !reader_ || reader_->SizeIsLength(); }
  // The size the file had when it was opened (Size asks again).
  std::int64_t OpenedSize() const { return reader_ ? reader_->OpenedSize() : 0; }
  // A regular file on a real file system: one whose change while it is read can be told.
  bool WatchesChanges() const { return reader_ && reader_->WatchesChanges(); }
  // Set before reading: the token whose Cancel ends a waiting read.
  void SetCancel(const ReadCancel* cancel) {
    if (reader_) reader_->SetCancel(cancel);
  }
  // For a regular file: true when its size, modification or change time differ from when
  // it was opened, or its path now names another file (replaced, moved away or removed).
  bool ChangedSinceOpened() const;

 protected:
  std::string EndedEarlyText() const override;

 private:
  std::string path_;
  std::unique_ptr<FileReader> reader_;  // the reading modes
  int handle_ = -1;                     // fmCreate
  std::int64_t position_ = 0;           // fmCreate
};

// The system's text for an errno value ("Permission denied", "File name too long", ...).
std::string SystemErrorText(int error);
