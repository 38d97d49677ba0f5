// The checksum file reader: turns the text of a checksum file written by md5sum and its
// family (plain, tagged, escaped), cksum -a, cksfv, rhash (also --simple and --magnet),
// xxhsum, hashdeep and md5deep, a download page's lone digest or Digestor itself into the
// files it lists, each with its expected digest and the hash types that digest may be.
#pragma once

#include "uHashTypes.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One listed file.
struct TChecksumEntry {
  std::string Name;           // as listed, after unescaping or %-decoding: raw file-name bytes
  std::string Digest;         // the expected digest, lower-case hexadecimal
  THashTypes Candidates;      // one type, or every type of the digest's length when nothing else tells
  int Line = 0;               // 1-based line number in the checksum file
  std::int64_t Size = -1;     // the size an ED2K or magnet link or a hashdeep list gives; -1 otherwise
  THashType Likely = htNone;  // the candidate to try first (the tag's or the name's, else the most common)
  // The name is the list's own without its extension ("x.iso" of "x.iso.sha256"): the file
  // lies beside the list wherever names are found from.
  bool BesideList = false;
};

// A line that could not be read.
enum TChecksumProblemKind : int {
  cpImproper = 0,  // no layout fits
  cpWrongLength,   // a digest of a length its type does not have
  cpUnsupported,   // names an algorithm Digestor does not compute; not an improper line
};
struct TChecksumProblem {
  int Line = 0;
  TChecksumProblemKind Kind = cpImproper;
  std::string Message;  // translated (UTF-8), without the line number
  // cpUnsupported: the algorithm's name. cpImproper: coreutils' name of the type the list
  // is of when --type or the list's name tells it ("SHA256"), else empty.
  std::string Algorithm;
};

// One line's outcome, in line order.
struct TChecksumItem {
  bool IsProblem = false;
  TChecksumEntry Entry;
  TChecksumProblem Problem;
};

// What keeps a whole file from being read; its entries are empty then.
enum TChecksumFileError : int {
  cfNone = 0,
  cfCannotOpen,  // ErrorMessage is the system's reason
  cfReadError,   // opened, but reading failed (a folder, an I/O error): the same
  cfEmpty,
  cfBinary,         // no longer given: a line holding a NUL byte is read as coreutils reads it
  cfLineTooLong,    // no longer given: an overlong line is one improperly formatted line
  cfNoProperLines,  // not one line could be read
};

inline constexpr std::size_t MaxChecksumLineLength = 64 * 1024;

struct TChecksumAlgorithm;
struct TChecksumNameMatch;
struct TParsedLine;

// The reading of one checksum list's lines, in order: what earlier lines decided (the
// blanks between digest and name, a hashdeep header) holds for the later ones.
class TChecksumLineParser {
 public:
  // FileName: the list's name or path (empty for a pipe); it may tell the hash type.
  TChecksumLineParser(THashType ForcedType, const std::string& FileName);
  ~TChecksumLineParser();
  TChecksumLineParser(const TChecksumLineParser&) = delete;
  TChecksumLineParser& operator=(const TChecksumLineParser&) = delete;

  // Reads one line, without its line feed. False when the line gives nothing (blank,
  // comment, header); otherwise Item is its entry or problem.
  bool ReadLine(std::string_view Line, int Number, TChecksumItem& Item);
  // The problem of a line over MaxChecksumLineLength bytes.
  TChecksumProblem OverlongLine(int Number) const;
  // The type the file's name stands for (htNone: none, or one Digestor lacks).
  THashType NameType() const { return FNameType; }

 private:
  struct TReading;
  bool ReadBody(std::string_view Line, int Number, TChecksumItem& Item);
  bool Finish(std::vector<TReading>& Readings, int Number, TChecksumItem& Item);
  // One layout's reading: true when it fits (Item is its entry), else its fault goes to
  // First unless an earlier one is there.
  bool Try(std::optional<TParsedLine> Reading, bool NameEscaped, int Number, TChecksumItem& Item,
           std::optional<TChecksumProblem>& First);
  bool Resolve(std::string_view Hex, const TChecksumAlgorithm* Tag, int Number, TChecksumEntry& Entry,
               TChecksumProblem& Problem) const;
  TChecksumProblem Improper(int Number) const;
  bool ReadHashdeepHeader(std::string_view Line);

  THashType FForcedType;
  std::string FListFileName;  // the list's own name, without its folder
  std::unique_ptr<TChecksumNameMatch> FName;
  THashType FNameType = htNone;
  std::string FListAlgorithm;  // coreutils' name of the list's type, for improper lines
  bool FPreferSFV = false;
  int FSumForm = 0;                                 // 0 not yet known, 1 "HEX  NAME" (two blanks), 2 "HEX NAME" (one)
  int FHashdeep = 0;                                // 0 no, 1 after "%%%% HASHDEEP-1.0", 2 with its columns
  std::vector<const TChecksumAlgorithm*> FColumns;  // hashdeep's before the name, nullptr for the size
  bool FLineHadNul = false;                         // the line read ended at a NUL byte
};

class TChecksumFileReader {
 public:
  // Every line is of this type; a tag or length that disagrees makes the line unreadable.
  THashType ForcedType = htNone;

  // Reads the file at Path (the system's bytes); "-" reads standard input. The file's
  // name (its extension, "SHA256SUMS", ...) may tell the hash type of lines without a tag.
  void ReadFile(const std::string& Path);
  void ReadStream(std::istream& Stream, const std::string& FileName);
  // Reads Data, a whole checksum file named FileName (empty: no name, as for a pipe).
  void ReadData(std::string_view Data, const std::string& FileName = {});

  const std::vector<TChecksumEntry>& Entries() const { return FEntries; }
  // Every line that is neither blank, a comment nor an entry, in line order.
  const std::vector<TChecksumProblem>& Problems() const { return FProblems; }
  // The improperly formatted lines: the problems but those naming an algorithm Digestor lacks.
  int ImproperLineCount() const { return FImproper; }
  TChecksumFileError Error() const { return FError; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  // The type the file's name stands for (htNone: none, or one Digestor lacks).
  THashType NameType() const { return FNameType; }

 private:
  void Read(class TChecksumStream& Stream);

  std::vector<TChecksumEntry> FEntries;
  std::vector<TChecksumProblem> FProblems;
  int FImproper = 0;
  TChecksumFileError FError = cfNone;
  std::string FErrorMessage;
  THashType FNameType = htNone;
};

// The CRC-32 a file's name carries, as release groups name files and rhash --check-embedded
// reads them: "name [ABCD1234].mkv" or "name (ABCD1234).mkv", the last one in the path as
// given wins (a folder's too, as there). Not "name_ABCD1234.mkv": rhash does not take it, and a date such as
// "IMG_20240101.jpg" would read as one. Lower-case hex; nullopt when the name holds none.
std::optional<std::string> EmbeddedCrc32(std::string_view FileName);
