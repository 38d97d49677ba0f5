// The checksum file reader: turns the text of a checksum file written by md5sum and its
// family (plain, tagged, escaped), cksum -a, cksfv, rhash or Digestor itself into the
// files it lists, each with its expected digest and the hash types that digest may be.
#pragma once

#include "uHashTypes.h"
#include "uResourceStrings.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

DIGESTOR_RESOURCESTRING(schecksumfileempty, "uChecksumFile", "The checksum file is empty");
DIGESTOR_RESOURCESTRING(schecksumfilebinary, "uChecksumFile", "This is a binary file, not a checksum file");
DIGESTOR_RESOURCESTRING(schecksumlinetoolong, "uChecksumFile",
                        "Line %d is longer than 64 KiB; this is not a checksum file");
DIGESTOR_RESOURCESTRING(snoproperchecksumlines, "uChecksumFile", "no properly formatted checksum lines found");
DIGESTOR_RESOURCESTRING(simproperchecksumline, "uChecksumFile", "improperly formatted checksum line");
DIGESTOR_RESOURCESTRING(sunsupportedchecksumtype, "uChecksumFile", "%s checksums are not supported");
DIGESTOR_RESOURCESTRING(schecksumwronglength, "uChecksumFile", "The %s digest has %d hex digits instead of %d");
DIGESTOR_RESOURCESTRING(schecksumunknownlength, "uChecksumFile",
                        "A digest of %d hex digits fits none of the supported algorithms");
DIGESTOR_RESOURCESTRING(schecksumtypeconflict, "uChecksumFile", "The line holds a %s digest, not %s");

// One listed file.
struct TChecksumEntry {
  QByteArray Name;        // as listed, after unescaping or %-decoding: raw file-name bytes
  QString Digest;         // the expected digest, lower-case hexadecimal
  THashTypes Candidates;  // one type, or every type of the digest's length when nothing else tells
  int Line = 0;           // 1-based line number in the checksum file
  qint64 Size = -1;       // the size an ED2K link gives; -1 otherwise
};

// A line that could not be read.
enum TChecksumProblemKind : int {
  cpImproper = 0,  // no layout fits
  cpWrongLength,   // a digest of a length its type does not have
  cpUnsupported,   // names an algorithm Digestor does not compute
};
struct TChecksumProblem {
  int Line = 0;
  TChecksumProblemKind Kind = cpImproper;
  QString Message;    // translated, without the line number
  QString Algorithm;  // cpUnsupported: the algorithm's name
};

// What keeps a whole file from being read; its entries are empty then.
enum TChecksumFileError : int {
  cfNone = 0,
  cfCannotOpen,  // ErrorMessage is the system's reason
  cfReadError,   // opened, but reading failed (a folder, an I/O error): the same
  cfEmpty,
  cfBinary,         // holds NUL bytes
  cfLineTooLong,    // a line over MaxChecksumLineLength bytes
  cfNoProperLines,  // not one line could be read
};

inline constexpr qsizetype MaxChecksumLineLength = 64 * 1024;

class TChecksumFileReader {
 public:
  // Every line is of this type; a tag or length that disagrees makes the line unreadable.
  THashType ForcedType = htNone;

  // Reads the file at Path; "-" reads standard input. The file's name (its extension,
  // "SHA256SUMS", ...) may tell the hash type of lines without a tag.
  void ReadFile(const QString& Path);
  void ReadDevice(QIODevice& Device, const QString& FileName);
  // Reads Data, a whole checksum file named FileName (empty: no name, as for a pipe).
  void ReadData(const QByteArray& Data, const QString& FileName = {});

  const std::vector<TChecksumEntry>& Entries() const { return FEntries; }
  const std::vector<TChecksumProblem>& Problems() const { return FProblems; }
  // Lines that are neither blank, a comment nor an entry.
  int ImproperLineCount() const { return static_cast<int>(FProblems.size()); }
  TChecksumFileError Error() const { return FError; }
  QString ErrorMessage() const { return FErrorMessage; }
  // The type the file's name stands for (htNone: none, or one Digestor lacks).
  THashType NameType() const { return FNameType; }

 private:
  void Clear();
  void Fail(TChecksumFileError Error, const QString& Message);
  void ReadLine(QByteArray Line, int Number);
  bool AddDigest(const QByteArray& Hex, THashType TagType, const QString& TagName, int Number, TChecksumEntry& Entry);
  void AddProblem(int Number, TChecksumProblemKind Kind, const QString& Message, const QString& Algorithm = {});

  std::vector<TChecksumEntry> FEntries;
  std::vector<TChecksumProblem> FProblems;
  TChecksumFileError FError = cfNone;
  QString FErrorMessage;
  THashType FNameType = htNone;
  QString FNameAlgorithm;  // the algorithm the name stands for, also one Digestor lacks
  bool FPreferSFV = false;
};

void RegisterChecksumFileStrings();
