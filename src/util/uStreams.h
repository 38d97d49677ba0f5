// Byte streams: the file layer of the program and an in-memory stream for tests and
// for building whole files before they are written.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes up to Count bytes; returns how many were accepted.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;

  // Exactly Count bytes or EReadError ("Stream read error").
  void ReadBuffer(void* Buffer, std::int64_t Count);
  // All Count bytes (short writes retried) or EWriteError ("Stream write error").
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  // The rest of the stream from the current position.
  QByteArray ReadAll();
};

class TMemoryStream final : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(QByteArray Initial) : FData(std::move(Initial)) {}
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Size() const override { return FData.size(); }
  std::int64_t Position() const override { return FPosition; }
  const QByteArray& Data() const { return FData; }

 private:
  QByteArray FData;
  std::int64_t FPosition = 0;
};

// A file opened by descriptor. Opening for reading refuses anything but a regular file
// (FIFOs, sockets and devices would block or never end) without blocking on it. The path
// is a carried name (see uPathCodec.h) of any length.
class TFileStream final : public TStream {
 public:
  // fmStandardInput reads a copy of descriptor 0 whatever it is (a pipe, a terminal, a
  // file); the path is only its name ("-" on the command line).
  enum TMode { fmOpenRead, fmCreate, fmStandardInput };
  TFileStream(const QString& Path, TMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Size() const override;
  std::int64_t Position() const override { return FPosition; }
  const QString& FileName() const { return FPath; }
  // False for files whose reported size says nothing about their length: an empty size
  // (pseudo-files such as /proc/version) or any file on proc or sysfs. Such a file is
  // read until a read returns nothing; for the others the size bounds the read, so a file
  // that shrinks while it is read is an error.
  bool SizeIsLength() const { return FSizeIsLength; }
  // The size the file had when it was opened (Size asks again).
  std::int64_t OpenedSize() const { return FOpenedSize; }

 private:
  QString FPath;
  int FHandle = -1;
  std::int64_t FPosition = 0;
  std::int64_t FOpenedSize = 0;
  bool FSizeIsLength = true;
};

// The system's text for an errno value ("Permission denied", "File name too long", ...).
QString SystemErrorText(int Error);
