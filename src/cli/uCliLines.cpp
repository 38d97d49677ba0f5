#include "uCliLines.h"

#include "cli_border.h"

TCliLines::TCliLines(const TCliOptions& Options, TCliOutput& Output) : FOutput(Output) {
  SetUpWriter(Options, FWriter);
}

bool TCliLines::Begin() {
  const auto Header = FWriter.HeaderBytes();
  return FOutput.Write(std::string_view(Header.constData(), static_cast<size_t>(Header.size())));
}

bool TCliLines::Add(const THashFile& Record) {
  const auto Bytes = FWriter.RecordBytes(Record, FReport);
  return Bytes.isEmpty() ? !FOutput.Failed()
                         : FOutput.Write(std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
}

void TCliLines::Append(const THashFile& Record, std::string& Pending) {
  const auto Bytes = FWriter.RecordBytes(Record, FReport);
  Pending.append(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

std::vector<std::string> TCliLines::LeftOutMessages() const {
  std::vector<std::string> Lines;
  TVerificationReport LeftOnly;
  LeftOnly.LeftOut = FReport.LeftOut;
  for (const auto& Line : LeftOnly.Messages()) Lines.push_back("digestor-cli: " + FromBorder(Line));
  return Lines;
}
