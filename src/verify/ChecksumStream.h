// The streaming checksum list reader: entries and problems one at a time, in line order,
// whatever the size of the list, with the memory of one line.
#pragma once

#include "uChecksumFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

// Reads a checksum list line by line, holding at most MaxChecksumLineLength bytes of a line;
// a longer line is one improperly formatted line, skipped. Blocking reads: run it off the
// main thread.
class TChecksumStream {
 public:
  explicit TChecksumStream(THashType ForcedType = htNone);
  ~TChecksumStream();
  TChecksumStream(const TChecksumStream&) = delete;
  TChecksumStream& operator=(const TChecksumStream&) = delete;

  // "-" reads standard input (descriptor 0, left open). False with Error()/ErrorMessage() set.
  bool Open(const QString& Path);
  bool OpenHandle(int Handle, const QString& FileName);  // not owned; FileName may be empty
  // A device (not owned) or bytes in memory, for the window and the tests.
  bool OpenDevice(QIODevice& Device, const QString& FileName);
  bool OpenData(const QByteArray& Data, const QString& FileName);

  // The next entry or problem in line order; false at the end or after an error.
  bool Next(TChecksumItem& Item);
  TChecksumFileError Error() const { return FError; }
  QString ErrorMessage() const { return FErrorMessage; }
  THashType NameType() const;
  int ImproperLineCount() const { return FImproper; }  // so far

 private:
  // Reads up to Size bytes into Buffer: the count, 0 at the end, -1 on an error (then
  // FErrorMessage is set).
  using TSource = std::function<qint64(char* Buffer, qint64 Size)>;
  bool Start(TSource Source, const QString& FileName);
  bool Fill();
  bool RawLine(QByteArray& Line, bool& TooLong);
  void End();

  THashType FForcedType;
  std::unique_ptr<TChecksumLineParser> FParser;
  TSource FSource;
  int FOwnedHandle = -1;
  QByteArray FBuffer;
  qsizetype FPos = 0;
  bool FAtEnd = false;
  bool FFailed = false;    // a read error
  bool FFinished = false;  // Next has returned false
  bool FBom = false;       // the first line began with a byte-order mark
  qint64 FBytes = 0;
  int FLine = 0;
  int FEntries = 0;
  int FImproper = 0;
  int FProblems = 0;
  int FUnsupported = 0;  // problems naming the first unsupported algorithm
  TChecksumProblem FFirstUnsupported;
  TChecksumFileError FError = cfNone;
  QString FErrorMessage;
};
