// The streaming checksum list reader: entries and problems one at a time, in line order,
// whatever the size of the list, with the memory of one line.
#pragma once

#include "checksum_file.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

// Reads a checksum list line by line, holding at most MaxChecksumLineLength bytes of a line;
// a longer line is one improperly formatted line, skipped. Blocking reads: run it off the
// main thread.
class ChecksumStream {
 public:
  explicit ChecksumStream(HashType forced_type = htNone);
  ~ChecksumStream();
  ChecksumStream(const ChecksumStream&) = delete;
  ChecksumStream& operator=(const ChecksumStream&) = delete;

  // Reads up to Size bytes into Buffer: the count, 0 at the end, -1 on an error with
  // Error set to the system's reason.
  using Source = std::function<std::int64_t(char* buffer, std::int64_t size, std::string& error)>;

  // Path: the system's bytes; "-" reads standard input (descriptor 0, left open). False
  // with Error()/ErrorMessage() set.
  bool Open(const std::string& path);
  bool OpenHandle(int handle, const std::string& file_name);  // not owned; FileName may be empty
  // A stream or reader (not owned) or bytes in memory (copied), for the window and the tests.
  bool OpenStream(std::istream& stream, const std::string& file_name);
  bool OpenSource(Source read, const std::string& file_name);
  bool OpenData(std::string_view data, const std::string& file_name);

  // The next entry or problem in line order; false at the end or after an error.
  bool Next(ChecksumItem& item);
  ChecksumFileError Error() const { return error_; }
  const std::string& ErrorMessage() const { return error_message_; }
  HashType NameType() const;
  int ImproperLineCount() const { return improper_; }  // so far

 private:
  bool Start(Source read, const std::string& file_name);
  bool Fill();
  bool RawLine(std::string& line, bool& too_long);
  void End();

  HashType forced_type_;
  std::unique_ptr<ChecksumLineParser> parser_;
  Source source_;
  int owned_handle_ = -1;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  bool failed_ = false;    // a read error
  bool finished_ = false;  // Next has returned false
  bool bom_ = false;       // the first line began with a byte-order mark
  std::int64_t bytes_ = 0;
  int line_ = 0;
  int entries_ = 0;
  int improper_ = 0;
  int problems_ = 0;
  int unsupported_ = 0;  // problems naming the first unsupported algorithm
  ChecksumProblem first_unsupported_;
  ChecksumFileError error_ = cfNone;
  std::string error_message_;
};
