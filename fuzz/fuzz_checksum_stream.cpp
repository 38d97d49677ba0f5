// Fuzz target for the streaming checksum list reader: any bytes, handed over in reads of
// any size, give the very entries and problems of the whole-file reader, in line order,
// without a crash, a hang or a memory error; the CRC-32 found in a name is well formed.
#include "checksum_algorithms.h"
#include "checksum_file.h"
#include "checksum_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// The file names that change how a line is read.
const char* const FileNames[] = {"",       "x.sfv",          "MD5SUMS",  "x.iso.sha256", "sums.xxh", "B2SUMS",
                                 "a.sha3", "SHA256SUMS.asc", "CHECKSUM", "list.md5",     "x.ed2k",   "b.sha512"};

// Hands the bytes over in reads of at most Piece bytes, as a pipe may.
ChecksumStream::Source PieceReader(const std::string& Data, std::int64_t Piece) {
  return [&Data, Piece, Pos = std::int64_t{0}](char* Buffer, std::int64_t MaxSize, std::string&) mutable {
    const std::int64_t Count = std::min({MaxSize, Piece, static_cast<std::int64_t>(Data.size()) - Pos});
    std::memcpy(Buffer, Data.data() + Pos, static_cast<size_t>(Count));
    Pos += Count;
    return Count;
  };
}

bool SameEntry(const ChecksumEntry& A, const ChecksumEntry& B) {
  return A.name == B.name && A.digest == B.digest && A.candidates == B.candidates && A.likely == B.likely &&
         A.line == B.line && A.size == B.size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  // The first byte picks the file name and a forced type, the second the size of the reads.
  const unsigned Choice = Data[0];
  const std::int64_t Piece = 1 + Data[1] % 97;
  const std::string Bytes(reinterpret_cast<const char*>(Data + 2), Size - 2);
  const std::string FileName = FileNames[Choice % (sizeof FileNames / sizeof *FileNames)];
  const HashType Forced = (Choice & 0x80) ? static_cast<HashType>((Choice >> 3) % kHashTypeCount) : htNone;

  ChecksumFileReader Whole;
  Whole.forced_type = Forced;
  Whole.ReadData(Bytes, FileName);

  ChecksumStream Stream(Forced);
  Require(Stream.OpenSource(PieceReader(Bytes, Piece), FileName));
  size_t Entries = 0, Problems = 0;
  int LastLine = 0, Improper = 0;
  ChecksumItem Item;
  while (Stream.Next(Item)) {
    const int Line = Item.is_problem ? Item.problem.line : Item.entry.line;
    Require(Line > LastLine);
    LastLine = Line;
    if (Item.is_problem) {
      Require(Problems < Whole.Problems().size());
      const ChecksumProblem& P = Whole.Problems()[Problems++];
      Require(P.line == Item.problem.line && P.kind == Item.problem.kind && P.message == Item.problem.message &&
              P.algorithm == Item.problem.algorithm);
      if (P.kind != cpUnsupported) ++Improper;
      continue;
    }
    const ChecksumEntry& E = Item.entry;
    Require(!E.name.empty() && E.name.find('\0') == std::string::npos);
    Require(!E.candidates.IsEmpty() && !E.candidates.Contains(htNone) && E.candidates.Contains(E.likely));
    ForEachHashType([&](HashType T) {
      if (E.candidates.Contains(T)) Require(static_cast<size_t>(DigestHexLength(T)) == E.digest.size());
    });
    if (Forced != htNone) Require(E.candidates == HashTypeSet{Forced});
    if (Whole.Error() == cfNone) {
      Require(Entries < Whole.Entries().size());
      Require(SameEntry(Whole.Entries()[Entries], E));
    }
    ++Entries;
  }
  Require(!Stream.Next(Item));
  Require(Stream.Error() == Whole.Error() && Stream.ErrorMessage() == Whole.ErrorMessage());
  Require(Problems == Whole.Problems().size());
  Require(Improper == Stream.ImproperLineCount() && Improper == Whole.ImproperLineCount());
  Require(Whole.Error() != cfNone || Entries == Whole.Entries().size());
  Require(Whole.Error() != cfNone || Entries > 0);

  if (const std::optional<std::string> Crc = EmbeddedCrc32(std::string_view(Bytes).substr(0, 4096))) {
    Require(Crc->size() == 8);
    for (char C : *Crc) Require((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'));
  }
  return 0;
}
