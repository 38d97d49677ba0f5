#include "cli_lines.h"

TCliLines::TCliLines(const CliOptions& Options, CliOutput& Output) : output_(Output) { SetUpWriter(Options, writer_); }

bool TCliLines::Begin() { return output_.Write(writer_.HeaderBytes()); }

bool TCliLines::Add(const THashFile& Record) {
  const std::string Bytes = writer_.RecordBytes(Record, report_);
  return Bytes.empty() ? !output_.Failed() : output_.Write(Bytes);
}

void TCliLines::Append(const THashFile& Record, std::string& Pending) {
  Pending += writer_.RecordBytes(Record, report_);
}

std::vector<std::string> TCliLines::LeftOutMessages() const {
  std::vector<std::string> Lines;
  VerificationReport LeftOnly;
  LeftOnly.LeftOut = report_.LeftOut;
  for (const auto& Line : LeftOnly.Messages()) Lines.push_back("digestor-cli: " + Line);
  return Lines;
}
