#include "uCliLines.h"

#include "uPathCodec.h"

TCliLines::TCliLines(const TCliOptions& Options, TCliOutput& Output) : FOutput(Output) {
  SetUpWriter(Options, FWriter);
}

bool TCliLines::Begin() { return FOutput.Write(QByteArray::fromStdString(FWriter.HeaderBytes())); }

bool TCliLines::Add(const THashFile& Record) {
  const QByteArray Bytes = QByteArray::fromStdString(FWriter.RecordBytes(Record, FReport));
  return Bytes.isEmpty() ? !FOutput.Failed() : FOutput.Write(Bytes);
}

void TCliLines::Append(const THashFile& Record, QByteArray& Pending) {
  Pending += QByteArray::fromStdString(FWriter.RecordBytes(Record, FReport));
}

QStringList TCliLines::LeftOutMessages() const {
  QStringList Lines;
  TVerificationReport LeftOnly;
  LeftOnly.LeftOut = FReport.LeftOut;
  for (const std::string& Line : LeftOnly.Messages())
    Lines << QStringLiteral("digestor-cli: ") + QString::fromStdString(Line);
  return Lines;
}
