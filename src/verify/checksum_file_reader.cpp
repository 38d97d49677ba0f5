// The reader of a whole checksum list: every entry and problem the streaming reader
// gives, gathered (ChecksumFileReader, declared with the line types in checksum_file.h).
#include "checksum_file.h"
#include "checksum_stream.h"

void ChecksumFileReader::Read(ChecksumStream& Stream) {
  entries_.clear();
  problems_.clear();
  improper_ = 0;
  ChecksumItem Item;
  while (Stream.Next(Item))
    if (Item.IsProblem)
      problems_.push_back(std::move(Item.Problem));
    else
      entries_.push_back(std::move(Item.Entry));
  improper_ = Stream.ImproperLineCount();
  error_ = Stream.Error();
  error_message_ = Stream.ErrorMessage();
  name_type_ = Stream.NameType();
  if (error_ != cfNone) entries_.clear();
}

void ChecksumFileReader::ReadFile(const std::string& Path) {
  ChecksumStream Stream(ForcedType);
  if (!Stream.Open(Path)) {
    entries_.clear();
    problems_.clear();
    improper_ = 0;
    error_ = Stream.Error();
    error_message_ = Stream.ErrorMessage();
    name_type_ = htNone;
    return;
  }
  Read(Stream);
}

void ChecksumFileReader::ReadStream(std::istream& Input, const std::string& FileName) {
  ChecksumStream Stream(ForcedType);
  Stream.OpenStream(Input, FileName);
  Read(Stream);
}

void ChecksumFileReader::ReadData(std::string_view Data, const std::string& FileName) {
  ChecksumStream Stream(ForcedType);
  Stream.OpenData(Data, FileName);
  Read(Stream);
}
