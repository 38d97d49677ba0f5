/*
 * Reads the known-answer file of a hash type into a list of vectors and expands a vector to its
 * whole message. The loader fills one record line by line; the Out line stores it, so lines after
 * the last Out add nothing. A file that can't be opened, a line without "=" and an unknown key
 * each throw.
 */
#include "HashVectors.h"

#include <QFile>
#include <stdexcept>

std::vector<THashVector> LoadHashVectors(THashType Type) {
  const QString Path = QStringLiteral(DIGESTOR_TEST_DATA "/hash/") + HashTypeToString(Type).toLower() + ".vec";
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
    // Just one space after "=" is dropped; further ones belong to an Ascii message, so "Ascii =
    // a" gives " a".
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
      // A fresh record puts Repeat back to 1 for the next vector.
      Current = THashVector{};
    } else {
      throw std::runtime_error("unknown key in " + Path.toStdString());
    }
  }
  return Result;
}

QByteArray ExpandMessage(const THashVector& V) {
  QByteArray M;
  M.reserve(V.Message.size() * V.Repeat);
  for (long long I = 0; I < V.Repeat; ++I) M += V.Message;
  return M;
}
