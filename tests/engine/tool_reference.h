// The command-line tools as references: a message of pseudo-random bytes and the digest
// a tool prints for it.
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdint>

// Size bytes of a fixed pseudo-random sequence (a linear congruential generator's top byte).
inline QByteArray PatternMessage(qsizetype Size) {
  QByteArray M(Size, Qt::Uninitialized);
  std::uint32_t X = 0x9e3779b9u;
  for (char& C : M) {
    X = X * 1664525u + 1013904223u;
    C = static_cast<char>(X >> 24);
  }
  return M;
}

// The first word the tool prints for Data on its standard input ("XXH3 (stdin) = d":
// the last one); empty when the tool is missing.
inline QString ToolDigest(const char* Tool, const QStringList& Arguments, const QByteArray& Data) {
  if (QStandardPaths::findExecutable(QLatin1String(Tool)).isEmpty()) return {};
  QProcess P;
  P.start(QLatin1String(Tool), Arguments);
  P.write(Data);
  P.closeWriteChannel();
  EXPECT_TRUE(P.waitForFinished(60000));
  const QList<QByteArray> Words = P.readAllStandardOutput().simplified().split(' ');
  return QString::fromLatin1(Words.contains("=") ? Words.last() : Words.first());
}
