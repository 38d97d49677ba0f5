/*
 * Formats finished records through one writer and one shared report, either writing the bytes at
 * once or leaving them to the caller's buffer.
 */
#include "cli_lines.h"

CliLines::CliLines(const CliOptions& options, CliOutput& output) : output_(output) { SetUpWriter(options, writer_); }

bool CliLines::Begin() { return output_.Write(writer_.HeaderBytes()); }

bool CliLines::Add(const HashedFile& record) {
  const std::string bytes = writer_.RecordBytes(record, report_);
  // No bytes means no line for this record; an earlier output failure still returns false.
  return bytes.empty() ? !output_.Failed() : output_.Write(bytes);
}

void CliLines::Append(const HashedFile& record, std::string& pending) {
  pending += writer_.RecordBytes(record, report_);
}

std::vector<std::string> CliLines::LeftOutMessages() const {
  std::vector<std::string> lines;
  VerificationReport left_only;
  // Copying this part alone keeps the report's other entries out of Messages().
  left_only.left_out = report_.left_out;
  for (const auto& line : left_only.Messages()) lines.push_back("digestor-cli: " + line);
  return lines;
}
