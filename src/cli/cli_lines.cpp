#include "cli_lines.h"

TCliLines::TCliLines(const CliOptions& options, CliOutput& output) : output_(output) { SetUpWriter(options, writer_); }

bool TCliLines::Begin() { return output_.Write(writer_.HeaderBytes()); }

bool TCliLines::Add(const THashFile& record) {
  const std::string bytes = writer_.RecordBytes(record, report_);
  return bytes.empty() ? !output_.Failed() : output_.Write(bytes);
}

void TCliLines::Append(const THashFile& record, std::string& pending) {
  pending += writer_.RecordBytes(record, report_);
}

std::vector<std::string> TCliLines::LeftOutMessages() const {
  std::vector<std::string> lines;
  VerificationReport left_only;
  left_only.left_out = report_.left_out;
  for (const auto& line : left_only.Messages()) lines.push_back("digestor-cli: " + line);
  return lines;
}
