/*
 * Turns hashed records into verification-file lines, written at once by Add or gathered by Append,
 * both passing the one report that LeftOutMessages draws on.
 */
#include "uCliLines.h"


TCliLines::TCliLines(const TCliOptions& Options, TCliOutput& Output) : FOutput(Output) {
  SetUpWriter(Options, FWriter);
}

bool TCliLines::Begin() { return FOutput.Write(FWriter.HeaderBytes()); }

bool TCliLines::Add(const THashFile& Record) {
  const std::string Bytes = FWriter.RecordBytes(Record, FReport);
  // No bytes means nothing to write, so only an earlier output failure makes this false.
  return Bytes.empty() ? !FOutput.Failed() : FOutput.Write(Bytes);
}

void TCliLines::Append(const THashFile& Record, std::string& Pending) {
  Pending += FWriter.RecordBytes(Record, FReport);
}

std::vector<std::string> TCliLines::LeftOutMessages() const {
  std::vector<std::string> Lines;
  // A fresh report given LeftOut alone keeps FReport's other results out of the messages.
  TVerificationReport LeftOnly;
  LeftOnly.LeftOut = FReport.LeftOut;
  for (const auto& Line : LeftOnly.Messages()) Lines.push_back("digestor-cli: " + Line);
  return Lines;
}
