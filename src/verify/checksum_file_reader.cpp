// The reader of a whole checksum list: every entry and problem the streaming reader
// gives, gathered (ChecksumFileReader, declared with the line types in checksum_file.h).
#include "checksum_file.h"
#include "checksum_stream.h"

// Gathers a whole list into vectors. The public read methods each build a stream from forced_type,
// so that must be set before the call; Read then drains it, replacing earlier results.
void ChecksumFileReader::Read(ChecksumStream& stream) {
  entries_.clear();
  problems_.clear();
  improper_ = 0;
  ChecksumItem item;
  while (stream.Next(item))
    if (item.is_problem)
      problems_.push_back(std::move(item.problem));
    else
      entries_.push_back(std::move(item.entry));
  // Asked after the loop because the stream settles its error only when Next runs out of lines.
  improper_ = stream.ImproperLineCount();
  error_ = stream.Error();
  error_message_ = stream.ErrorMessage();
  name_type_ = stream.NameType();
  // After a read error halfway, the entries already gathered are dropped, while the problems stay.
  if (error_ != cfNone) entries_.clear();
}

void ChecksumFileReader::ReadFile(const std::string& path) {
  ChecksumStream stream(forced_type);
  if (!stream.Open(path)) {
    // Read is not reached here, so an earlier list's results are cleared by hand.
    entries_.clear();
    problems_.clear();
    improper_ = 0;
    error_ = stream.Error();
    error_message_ = stream.ErrorMessage();
    name_type_ = htNone;
    return;
  }
  Read(stream);
}

void ChecksumFileReader::ReadStream(std::istream& input, const std::string& file_name) {
  ChecksumStream stream(forced_type);
  stream.OpenStream(input, file_name);
  Read(stream);
}

void ChecksumFileReader::ReadData(std::string_view data, const std::string& file_name) {
  ChecksumStream stream(forced_type);
  stream.OpenData(data, file_name);
  Read(stream);
}
