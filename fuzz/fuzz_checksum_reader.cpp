// Fuzz target for the checksum file reader, the check plan and the report: any bytes a
// checksum file may hold are read without a crash, a hang or a memory error, every entry
// the reader gives is well formed, and the report of any outcome can be written.
#include "check_report.h"
#include "checksum_algorithms.h"
#include "checksum_check.h"
#include "checksum_file.h"
#include "hash_list.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// The file names that change how a line is read: none, each kind of type-telling name.
const char* const FileNames[] = {"", "x.sfv", "MD5SUMS", "a.sha1", "SHA256SUMS", "b.sha512", "c.ed2k", "d.sha384"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  // The first byte picks the file name and a forced type; the rest is the file.
  const unsigned Choice = Data[0];
  const std::string Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);

  ChecksumFileReader Reader;
  Reader.forced_type = (Choice & 0x80) ? static_cast<HashType>((Choice >> 3) % kHashTypeCount) : htNone;
  Reader.ReadData(Bytes, FileNames[Choice % (sizeof FileNames / sizeof *FileNames)]);

  Require(Reader.Error() == cfNone || Reader.Entries().empty());
  int LastLine = 0;
  for (const ChecksumEntry& E : Reader.Entries()) {
    Require(E.line > LastLine);
    LastLine = E.line;
    Require(!E.name.empty() && E.name.find('\0') == std::string::npos);
    Require(!E.candidates.IsEmpty() && !E.candidates.Contains(htNone));
    ForEachHashType([&](HashType T) {
      if (E.candidates.Contains(T)) Require(static_cast<size_t>(DigestHexLength(T)) == E.digest.size());
    });
    for (char C : E.digest) Require((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'));
    if (Reader.forced_type != htNone) Require(E.candidates == HashTypeSet{Reader.forced_type});
    (void)QuotedName(E.name);
    (void)ReportedName(E.name);
  }

  // A folder that does not exist, so that the plan never looks at real files.
  ChecksumCheck Check(Reader.Entries(), "/nonexistent-fuzz-folder");
  for (int F = 0; F < static_cast<int>(Check.Files().size()); ++F) {
    DigestList Digests;
    if (F % 3 == 2) {
      Check.SetFailure(F, F % 2 == 0, "No such file or directory");
      continue;
    }
    for (int E : Check.Files()[static_cast<size_t>(F)].entries)
      for (int T = kFirstHashType; T <= kLastHashType; ++T)
        if (Check.Entry(E).candidates.Contains(static_cast<HashType>(T)))
          Digests.SetDigest(static_cast<HashType>(T), F % 3 == 0 ? Check.Entry(E).digest : std::string("0"));
    Check.SetDigests(F, Digests);
  }
  const CheckSummary S = Check.Summary();
  Require(S.ok + S.failed + S.missing + S.unreadable + S.pending == S.entries);
  Require(S.pending == 0);

  CheckReportOptions Options;
  Options.verbosity = static_cast<CheckVerbosity>(Choice % 4);
  Options.ignore_missing = Choice & 0x10;
  Options.strict = Choice & 0x20;
  (void)ReportChecksumFile("-", Reader, &Check, Options);
  (void)ChecksumFilePassed(Reader, &Check, Options);
  return 0;
}
