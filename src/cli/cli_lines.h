// The lines of digestor-cli's output, written as the run goes: the header (when asked
// for) first, then one line per finished file in the order the files were queued, each
// as soon as it is known, so that an interrupted run leaves the lines of the files done
// so far. Nothing of a record is kept after its line is written.
#pragma once

#include "cli_options.h"
#include "cli_process.h"
#include "hash_list.h"
#include "verification_file.h"

#include <string>
#include <vector>

class CliLines {
 public:
  CliLines(const CliOptions& options, CliOutput& output);
  // False when the output failed (Output.Error() says why); the run then ends with 1.
  bool Begin();
  bool Add(const HashedFile& record);
  // Appends Record's line to Pending, to be written with others at once.
  void Append(const HashedFile& record, std::string& pending);
  // What was written: files without digest, files left out of an SFV file.
  const VerificationReport& Report() const { return report_; }
  // The lines for standard error about files left out (the failed ones report themselves).
  std::vector<std::string> LeftOutMessages() const;

 private:
  VerificationWriter writer_;
  CliOutput& output_;
  VerificationReport report_;
};
