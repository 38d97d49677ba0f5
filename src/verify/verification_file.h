// The verification file writer: turns the log of hashed files into an SFV file (name,
// digest) or a sum file of the md5sum/sha1sum family (digest, two spaces, name).
//
// Names are carried and written as the bytes the system gave; texts are UTF-8. A name holding a
// line break or a backslash is written in a sum file in the escaped form of coreutils
// (the line begins with "\"; "\\", "\n" and "\r" in the name), so no name can add a line
// of its own; SFV has no such form, so those files are left out of an SFV file and named
// in the report. A record without a digest (its file failed) becomes a comment line that
// names it, which md5sum -c, cksfv -f and rhash -c all pass over.
#pragma once

#include "exceptions.h"
#include "hash_types.h"
#include "resource_text.h"
#include "verify_format.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HashedFile;
class Stream;

DIGESTOR_RESOURCESTRING(sverifyformatsfv, "uVerificationFile", "Simple file verification (SFV)");
DIGESTOR_RESOURCESTRING(sverifyformatsum, "uVerificationFile", "Sum file (MD5SUM, SHA1SUM, etc)");
DIGESTOR_RESOURCESTRING(snotsupportedverificationformat, "uVerificationFile", "Not supported verification format (%d)");

DIGESTOR_RESOURCESTRING(sverifynodigest, "uVerificationFile", "Files without a digest, named in comment lines: %d");
DIGESTOR_RESOURCESTRING(sverifyleftout, "uVerificationFile", "Left out: \"%s\". %s");
DIGESTOR_RESOURCESTRING(sverifylinebreak, "uVerificationFile", "An SFV file cannot hold a name with a line break.");
DIGESTOR_RESOURCESTRING(sverifysemicolon, "uVerificationFile",
                        "An SFV file reads a name that begins with \";\" as a comment.");

DIGESTOR_RESOURCESTRING(
    sverifysfvnotcrc, "uVerificationFile",
    "An SFV file is meant for CRC32 digests; other tools may not read the %s digests written here.");

DIGESTOR_DECLARE_EXCEPTION(VerificationError, Exception);

// What a save wrote, for the caller to tell the user.
struct VerificationReport {
  struct LeftOut {
    std::string path;    // the record's path, the system's bytes
    std::string reason;  // translated
  };
  int written = 0;         // lines with a digest
  int without_digest = 0;  // records written as a comment line, or skipped with OmitFailed
  std::vector<LeftOut> left_out;
  // The types other than CRC32 whose digests went into an SFV file.
  HashTypeSet sfv_other_types;
  bool Complete() const { return without_digest == 0 && left_out.empty(); }
  // Translated lines for the user (UTF-8, names as NameForDisplay shows them): the count
  // without digest, each file left out with its reason and the SFV file's digests that are
  // no CRC32; empty when every record got its line as its layout is meant.
  std::vector<std::string> Messages() const;
};

// The layout's name for the user (translated); empty for vfNone.
std::string VerifyFormatDescription(VerifyFormat format);

// The product's web address written into the header line of every verification file.
inline constexpr const char* kProductWebSite = "https://digestor.quarnel.example/";

class VerificationWriter {
 public:
  // Yields the next record to write: true with Record set, false when there are no more.
  using NextFileEvent = std::function<bool(const HashedFile*& record)>;

  HashType hash_type = htNone;  // htNone: the first digest each record has ("Auto")
  VerifyFormat verify_format = vfNone;
  // The record's path as it is held (the window's absolute path, the command line's path
  // as given); false: the name after the last "/".
  bool use_full_path = false;
  // With UseFullPath: a relative path is written after the current folder.
  bool absolute_path = false;
  bool write_header = true;
  std::string line_break = "\r\n";
  // Records without a digest get no line at all (their failure is reported elsewhere).
  bool omit_failed = false;
  // Why a record has no digest, for its comment line; unset or empty: a general reason.
  std::function<std::string(const HashedFile& record)> on_no_digest_reason;
  NextFileEvent on_next_file;
  bool upper_case_hash = false;
  // The moment named in the header line, in the local time zone; now when not set.
  std::optional<std::chrono::system_clock::time_point> generated_at;

  // Creates (replaces) the file named by Path (the system's bytes) and writes the whole text.
  VerificationReport SaveToFile(const std::string& path) const;
  VerificationReport SaveToStream(Stream& stream) const;
  // The header (when wanted) with its line break, for a caller that writes line by line.
  std::string HeaderBytes() const;
  // The bytes for one record, line break included, and the report updated; empty when
  // the record gets no line (left out, or failed with OmitFailed).
  std::string RecordBytes(const HashedFile& hash_file, VerificationReport& report) const;

  // The header line without line break (UTF-8).
  std::string GetHeaderLine() const;
  // The record's line without line break; a comment line when it has no digest.
  std::string GetFileLine(const HashedFile& hash_file) const;
  // The name the record's line holds, the system's bytes.
  std::string GetFileEntryName(const HashedFile& hash_file) const;
  std::string GetFileDigest(const HashedFile& hash_file) const;
  // Why the name cannot be written into this layout (translated); empty when it can.
  std::string NameProblem(std::string_view name) const;

 private:
  std::string NoDigestReason(const HashedFile& hash_file) const;
};

void RegisterVerificationFileStrings();
