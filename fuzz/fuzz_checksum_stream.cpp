// Fuzz target for the streaming checksum list reader: any bytes, handed over in reads of
// any size, give the very entries and problems of the whole-file reader, in line order,
// without a crash, a hang or a memory error; the CRC-32 found in a name is well formed.
#include "ChecksumStream.h"
#include "uChecksumAlgorithms.h"
#include "uChecksumFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

// The file names that change how a line is read.
const char* const FileNames[] = {"",       "x.sfv",          "MD5SUMS",  "x.iso.sha256", "sums.xxh", "B2SUMS",
                                 "a.sha3", "SHA256SUMS.asc", "CHECKSUM", "list.md5",     "x.ed2k",   "b.sha512"};

// Hands the bytes over in reads of at most Piece bytes, as a pipe may.
class TPieceDevice : public QIODevice {
 public:
  TPieceDevice(const QByteArray& Data, qint64 Piece) : FData(Data), FPiece(Piece) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* Data, qint64 MaxSize) override {
    const qint64 Count = std::min({MaxSize, FPiece, static_cast<qint64>(FData.size()) - FPos});
    std::memcpy(Data, FData.constData() + FPos, static_cast<size_t>(Count));
    FPos += Count;
    return Count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FData;
  qint64 FPiece;
  qint64 FPos = 0;
};

bool SameEntry(const TChecksumEntry& A, const TChecksumEntry& B) {
  return A.Name == B.Name && A.Digest == B.Digest && A.Candidates == B.Candidates && A.Likely == B.Likely &&
         A.Line == B.Line && A.Size == B.Size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  // The first byte picks the file name and a forced type, the second the size of the reads.
  const unsigned Choice = Data[0];
  const qint64 Piece = 1 + Data[1] % 97;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 2), static_cast<qsizetype>(Size - 2));
  const QString FileName = QString::fromLatin1(FileNames[Choice % (sizeof FileNames / sizeof *FileNames)]);
  const THashType Forced = (Choice & 0x80) ? static_cast<THashType>((Choice >> 3) % HashTypeCount) : htNone;

  TChecksumFileReader Whole;
  Whole.ForcedType = Forced;
  Whole.ReadData(Bytes, FileName);

  TPieceDevice Device(Bytes, Piece);
  TChecksumStream Stream(Forced);
  Require(Stream.OpenDevice(Device, FileName));
  size_t Entries = 0, Problems = 0;
  int LastLine = 0, Improper = 0;
  TChecksumItem Item;
  while (Stream.Next(Item)) {
    const int Line = Item.IsProblem ? Item.Problem.Line : Item.Entry.Line;
    Require(Line > LastLine);
    LastLine = Line;
    if (Item.IsProblem) {
      Require(Problems < Whole.Problems().size());
      const TChecksumProblem& P = Whole.Problems()[Problems++];
      Require(P.Line == Item.Problem.Line && P.Kind == Item.Problem.Kind && P.Message == Item.Problem.Message &&
              P.Algorithm == Item.Problem.Algorithm);
      if (P.Kind != cpUnsupported) ++Improper;
      continue;
    }
    const TChecksumEntry& E = Item.Entry;
    Require(!E.Name.isEmpty() && !E.Name.contains('\0'));
    Require(!E.Candidates.IsEmpty() && !E.Candidates.Contains(htNone) && E.Candidates.Contains(E.Likely));
    ForEachHashType([&](THashType T) {
      if (E.Candidates.Contains(T)) Require(DigestHexLength(T) == E.Digest.size());
    });
    if (Forced != htNone) Require(E.Candidates == THashTypes{Forced});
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

  if (const std::optional<QByteArray> Crc = EmbeddedCrc32(Bytes.left(4096))) {
    Require(Crc->size() == 8);
    for (char C : *Crc) Require((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'));
  }
  return 0;
}
