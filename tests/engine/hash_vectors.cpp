/*
 * Loads known-answer vectors and checks digestors against them. LoadHashVectors collects keys in
 * one record until an Out line stores it, and throws on a file that can't be opened or a line it
 * can't parse. HashVector runs a complete Init, update, Final cycle and returns the digest text,
 * so one digestor can be passed in again and again. The two Expect helpers compare digests after
 * reuse and after unusual feeding.
 */
#include "hash_vectors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <stdexcept>

std::vector<THashVector> LoadHashVectors(HashType Type) {
  const QString Path =
      QStringLiteral(DIGESTOR_TEST_DATA "/hash/") + QString::fromStdString(HashTypeToString(Type)).toLower() + ".vec";
  QFile F(Path);
  if (!F.open(QIODevice::ReadOnly)) throw std::runtime_error("missing vector file " + Path.toStdString());
  std::vector<THashVector> Result;
  THashVector Current;
  int LineNo = 0;
  while (!F.atEnd()) {
    ++LineNo;
    QByteArray Line = F.readLine();
    while (Line.endsWith('\n') || Line.endsWith('\r')) Line.chop(1);
    if (Line.trimmed().isEmpty() || Line.startsWith('#')) continue;
    const qsizetype Eq = Line.indexOf('=');
    if (Eq < 0) throw std::runtime_error("bad line in " + Path.toStdString());
    const QByteArray Key = Line.left(Eq).trimmed();
    QByteArray Value = Line.mid(Eq + 1);
    // Only the separator space goes; an Ascii message keeps its other leading and trailing spaces.
    if (Value.startsWith(' ')) Value.remove(0, 1);
    if (Key == "Ascii") {
      Current.Message = Value;
      Current.Source = Path.section('/', -1) + ":" + QString::number(LineNo);
    } else if (Key == "In") {
      Current.Message = QByteArray::fromHex(Value.trimmed());
      Current.Source = Path.section('/', -1) + ":" + QString::number(LineNo);
    } else if (Key == "Repeat") {
      Current.Repeat = Value.trimmed().toLongLong();
    } else if (Key == "Out") {
      Current.Expected = QString::fromLatin1(Value.trimmed());
      Result.push_back(Current);
      // Without this reset, a Repeat count would carry over into the next vector.
      Current = THashVector{};
    } else {
      throw std::runtime_error("unknown key in " + Path.toStdString());
    }
  }
  return Result;
}

std::vector<HashType> HashTypeParams() {
  std::vector<HashType> Types;
  ForEachHashType([&](HashType T) { Types.push_back(T); });
  return Types;
}

std::string HashTypeParamName(const ::testing::TestParamInfo<HashType>& Info) {
  // GoogleTest names hold letters, digits and underscores only ("SHA3-256" -> "SHA3_256").
  return QString::fromStdString(HashTypeToString(Info.param)).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

QByteArray ExpandMessage(const THashVector& V) {
  QByteArray M;
  M.reserve(V.Message.size() * V.Repeat);
  for (long long I = 0; I < V.Repeat; ++I) M += V.Message;
  return M;
}

QString HashVector(Digestor& D, const THashVector& V) {
  D.Init();
  if (V.Repeat == 1) {
    D.UpdateText(TextOf(V.Message));
  } else {
    // Long messages (one million "a") are fed in 256 KiB pieces, as the worker does.
    QByteArray Chunk;
    // Whole copies per piece: an 80-byte message gives 3276 copies, 262080 bytes. The inner max
    // avoids dividing by zero for an empty message, the outer one keeps at least one copy when the
    // message is longer than a piece.
    const long long PerChunk = std::max<long long>(1, 262144 / std::max<qsizetype>(1, V.Message.size()));
    for (long long I = 0; I < std::min(PerChunk, V.Repeat); ++I) Chunk += V.Message;
    long long Left = V.Repeat;
    while (Left > 0) {
      const long long N = std::min(Left, PerChunk);
      // The last piece is a prefix of Chunk: a million "a" go in as three pieces of 262144 bytes
      // and one of 213568.
      D.Update(Chunk.constData(), static_cast<std::uint32_t>(N * V.Message.size()));
      Left -= N;
    }
  }
  D.Final();
  return HexText(D);
}

void ExpectRepeatedAndAfterDiscard(Digestor& D, const THashVector& V) {
  SCOPED_TRACE(V.Source.toStdString());
  for (int I = 0; I < 3; ++I)
    EXPECT_TRUE(SameDigest(HashVector(D, V).toStdString(), V.Expected.toStdString())) << "message " << I + 1;
  // An abandoned message leaves nothing behind.
  D.Init();
  // 1000 is no multiple of 64 or 128, so a digestor with such blocks still has a partial block
  // waiting when HashVector calls Init.
  const QByteArray Junk(1000, 'x');
  D.UpdateText(TextOf(Junk));
  EXPECT_TRUE(SameDigest(HashVector(D, V).toStdString(), V.Expected.toStdString())) << "after an abandoned message";
}

void ExpectMisalignedAndSplit(Digestor& D, const THashVector& V, std::mt19937& Rng) {
  SCOPED_TRACE(V.Source.toStdString());
  const QByteArray M = ExpandMessage(V);
  // Offsets 1, 4 and 7: two odd addresses and one aligned to four bytes, relative to the start of
  // the buffer.
  for (int Offset = 1; Offset < 8; Offset += 3) {
    QByteArray Shifted(Offset, '\0');
    Shifted += M;
    D.Init();
    D.Update(Shifted.constData() + Offset, static_cast<std::uint32_t>(M.size()));
    D.Final();
    EXPECT_TRUE(SameDigest(HexText(D).toStdString(), V.Expected.toStdString())) << "offset " << Offset;
  }
  for (int Round = 0; Round < 4; ++Round) {
    D.Init();
    qsizetype Pos = 0;
    while (Pos < M.size()) {
      // The range starts at 0, so empty updates in mid-message are tried too; they leave Pos as it
      // is and the loop draws again.
      const qsizetype N = std::min<qsizetype>(M.size() - Pos, std::uniform_int_distribution<int>(0, 200)(Rng));
      D.Update(M.constData() + Pos, static_cast<std::uint32_t>(N));
      Pos += N;
    }
    D.Final();
    EXPECT_TRUE(SameDigest(HexText(D).toStdString(), V.Expected.toStdString())) << "round " << Round;
  }
}
