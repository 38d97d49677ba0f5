// The streaming checksum list reader: entries and problems one at a time, in line order,
// whatever the size of the list, with the memory of one line.
#pragma once

#include "uChecksumFile.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

// Reads a checksum list line by line, holding at most MaxChecksumLineLength bytes of a line;
// a longer line is one improperly formatted line, skipped. Blocking reads: run it off the
// main thread.
class TChecksumStream {
 public:
  explicit TChecksumStream(THashType ForcedType = htNone);
  ~TChecksumStream();
  TChecksumStream(const TChecksumStream&) = delete;
  TChecksumStream& operator=(const TChecksumStream&) = delete;

  // Reads up to Size bytes into Buffer: the count, 0 at the end, -1 on an error with
  // Error set to the system's reason.
  using Source = std::function<std::int64_t(char* buffer, std::int64_t size, std::string& error)>;

  // Path: the system's bytes; "-" reads standard input (descriptor 0, left open). False
  // with Error()/ErrorMessage() set.
  bool Open(const std::string& Path);
  bool OpenHandle(int Handle, const std::string& FileName);  // not owned; FileName may be empty
  // A stream or reader (not owned) or bytes in memory (copied), for the window and the tests.
  bool OpenStream(std::istream& Stream, const std::string& FileName);
  bool OpenSource(Source Read, const std::string& FileName);
  bool OpenData(std::string_view Data, const std::string& FileName);

  // The next entry or problem in line order; false at the end or after an error.
  bool Next(TChecksumItem& Item);
  TChecksumFileError Error() const { return FError; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  THashType NameType() const;
  int ImproperLineCount() const { return FImproper; }  // so far

 private:
  bool Start(Source Read, const std::string& FileName);
  bool Fill();
  bool RawLine(std::string& Line, bool& TooLong);
  void End();

  THashType FForcedType;
  std::unique_ptr<TChecksumLineParser> FParser;
  Source FSource;
  int FOwnedHandle = -1;
  std::string FBuffer;
  std::size_t FPos = 0;
  bool FAtEnd = false;
  bool FFailed = false;    // a read error
  bool FFinished = false;  // Next has returned false
  bool FBom = false;       // the first line began with a byte-order mark
  std::int64_t FBytes = 0;
  int FLine = 0;
  int FEntries = 0;
  int FImproper = 0;
  int FProblems = 0;
  int FUnsupported = 0;  // problems naming the first unsupported algorithm
  TChecksumProblem FFirstUnsupported;
  TChecksumFileError FError = cfNone;
  std::string FErrorMessage;
};
