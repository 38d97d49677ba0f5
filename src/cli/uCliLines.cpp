#include "uCliLines.h"

#include "uPathCodec.h"

TCliLines::TCliLines(const TCliOptions& Options, TCliOutput& Output) : FOutput(Output) {
  SetUpWriter(Options, FWriter);
}

bool TCliLines::Begin() { return FOutput.Write(FWriter.HeaderBytes()); }

bool TCliLines::Add(const THashFile& Record) {
  const QByteArray Bytes = FWriter.RecordBytes(Record, FReport);
  return Bytes.isEmpty() ? !FOutput.Failed() : FOutput.Write(Bytes);
}

void TCliLines::Append(const THashFile& Record, QByteArray& Pending) {
  Pending += FWriter.RecordBytes(Record, FReport);
}

QStringList TCliLines::LeftOutMessages() const {
  QStringList Lines;
  TVerificationReport LeftOnly;
  LeftOnly.LeftOut = FReport.LeftOut;
  for (const QString& Line : LeftOnly.Messages()) Lines << QStringLiteral("digestor-cli: ") + Line;
  return Lines;
}
