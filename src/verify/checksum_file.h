// The checksum file reader: turns the text of a checksum file written by md5sum and its
// family (plain, tagged, escaped), cksum -a, cksfv, rhash (also --simple and --magnet),
// xxhsum, hashdeep and md5deep, a download page's lone digest or Digestor itself into the
// files it lists, each with its expected digest and the hash types that digest may be.
#pragma once

#include "hash_types.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One listed file.
struct ChecksumEntry {
  std::string name;          // as listed, after unescaping or %-decoding: raw file-name bytes
  std::string digest;        // the expected digest, lower-case hexadecimal
  HashTypeSet candidates;    // one type, or every type of the digest's length when nothing else tells
  int line = 0;              // 1-based line number in the checksum file
  std::int64_t size = -1;    // the size an ED2K or magnet link or a hashdeep list gives; -1 otherwise
  HashType likely = htNone;  // the candidate to try first (the tag's or the name's, else the most common)
  // The name is the list's own without its extension ("x.iso" of "x.iso.sha256"): the file
  // lies beside the list wherever names are found from.
  bool beside_list = false;
};

// A line that could not be read.
enum ChecksumProblemKind : int {
  cpImproper = 0,  // no layout fits
  cpWrongLength,   // a digest of a length its type does not have
  cpUnsupported,   // names an algorithm Digestor does not compute; not an improper line
};
struct ChecksumProblem {
  int line = 0;
  ChecksumProblemKind kind = cpImproper;
  std::string message;  // translated (UTF-8), without the line number
  // cpUnsupported: the algorithm's name. cpImproper: coreutils' name of the type the list
  // is of when --type or the list's name tells it ("SHA256"), else empty.
  std::string algorithm;
};

// One line's outcome, in line order.
struct ChecksumItem {
  bool is_problem = false;
  ChecksumEntry entry;
  ChecksumProblem problem;
};

// What keeps a whole file from being read; its entries are empty then.
enum ChecksumFileError : int {
  cfNone = 0,
  cfCannotOpen,  // ErrorMessage is the system's reason
  cfReadError,   // opened, but reading failed (a folder, an I/O error): the same
  cfEmpty,
  cfBinary,         // no longer given: a line holding a NUL byte is read as coreutils reads it
  cfLineTooLong,    // no longer given: an overlong line is one improperly formatted line
  cfNoProperLines,  // not one line could be read
};

inline constexpr std::size_t kMaxChecksumLineLength = 64 * 1024;

struct ChecksumAlgorithm;
struct ChecksumNameMatch;
struct ParsedLine;

// The reading of one checksum list's lines, in order: what earlier lines decided (the
// blanks between digest and name, a hashdeep header) holds for the later ones.
class ChecksumLineParser {
 public:
  // FileName: the list's name or path (empty for a pipe); it may tell the hash type.
  ChecksumLineParser(HashType forced_type, const std::string& file_name);
  ~ChecksumLineParser();
  ChecksumLineParser(const ChecksumLineParser&) = delete;
  ChecksumLineParser& operator=(const ChecksumLineParser&) = delete;

  // Reads one line, without its line feed. False when the line gives nothing (blank,
  // comment, header); otherwise Item is its entry or problem.
  bool ReadLine(std::string_view line, int number, ChecksumItem& item);
  // The problem of a line over MaxChecksumLineLength bytes.
  ChecksumProblem OverlongLine(int number) const;
  // The type the file's name stands for (htNone: none, or one Digestor lacks).
  HashType NameType() const { return name_type_; }

 private:
  struct Reading;
  bool ReadBody(std::string_view line, int number, ChecksumItem& item);
  bool Finish(std::vector<Reading>& readings, int number, ChecksumItem& item);
  // One layout's reading: true when it fits (Item is its entry), else its fault goes to
  // First unless an earlier one is there.
  bool Try(std::optional<ParsedLine> reading, bool name_escaped, int number, ChecksumItem& item,
           std::optional<ChecksumProblem>& first);
  bool Resolve(std::string_view hex, const ChecksumAlgorithm* tag, int number, ChecksumEntry& entry,
               ChecksumProblem& problem) const;
  ChecksumProblem Improper(int number) const;
  bool ReadHashdeepHeader(std::string_view line);

  HashType forced_type_;
  std::string list_file_name_;  // the list's own name, without its folder
  std::unique_ptr<ChecksumNameMatch> name_;
  HashType name_type_ = htNone;
  std::string list_algorithm_;  // coreutils' name of the list's type, for improper lines
  bool prefer_sfv_ = false;
  int sum_form_ = 0;                               // 0 not yet known, 1 "HEX  NAME" (two blanks), 2 "HEX NAME" (one)
  int hashdeep_ = 0;                               // 0 no, 1 after "%%%% HASHDEEP-1.0", 2 with its columns
  std::vector<const ChecksumAlgorithm*> columns_;  // hashdeep's before the name, nullptr for the size
  bool line_had_nul_ = false;                      // the line read ended at a NUL byte
};

class ChecksumFileReader {
 public:
  // Every line is of this type; a tag or length that disagrees makes the line unreadable.
  HashType forced_type = htNone;

  // Reads the file at Path (the system's bytes); "-" reads standard input. The file's
  // name (its extension, "SHA256SUMS", ...) may tell the hash type of lines without a tag.
  void ReadFile(const std::string& path);
  void ReadStream(std::istream& stream, const std::string& file_name);
  // Reads Data, a whole checksum file named FileName (empty: no name, as for a pipe).
  void ReadData(std::string_view data, const std::string& file_name = {});

  const std::vector<ChecksumEntry>& Entries() const { return entries_; }
  // Every line that is neither blank, a comment nor an entry, in line order.
  const std::vector<ChecksumProblem>& Problems() const { return problems_; }
  // The improperly formatted lines: the problems but those naming an algorithm Digestor lacks.
  int ImproperLineCount() const { return improper_; }
  ChecksumFileError Error() const { return error_; }
  const std::string& ErrorMessage() const { return error_message_; }
  // The type the file's name stands for (htNone: none, or one Digestor lacks).
  HashType NameType() const { return name_type_; }

 private:
  void Read(class ChecksumStream& stream);

  std::vector<ChecksumEntry> entries_;
  std::vector<ChecksumProblem> problems_;
  int improper_ = 0;
  ChecksumFileError error_ = cfNone;
  std::string error_message_;
  HashType name_type_ = htNone;
};

// The CRC-32 a file's name carries, as release groups name files and rhash --check-embedded
// reads them: "name [ABCD1234].mkv" or "name (ABCD1234).mkv", the last one in the path as
// given wins (a folder's too, as there). Not "name_ABCD1234.mkv": rhash does not take it, and a date such as
// "IMG_20240101.jpg" would read as one. Lower-case hex; nullopt when the name holds none.
std::optional<std::string> EmbeddedCrc32(std::string_view file_name);
