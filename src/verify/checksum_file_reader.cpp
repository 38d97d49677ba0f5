// The reader of a whole checksum list: every entry and problem the streaming reader
// gives, gathered (TChecksumFileReader, declared with the line types in uChecksumFile.h).
#include "ChecksumStream.h"
#include "uChecksumFile.h"

void TChecksumFileReader::Read(TChecksumStream& Stream) {
  FEntries.clear();
  FProblems.clear();
  FImproper = 0;
  TChecksumItem Item;
  while (Stream.Next(Item))
    if (Item.IsProblem)
      FProblems.push_back(std::move(Item.Problem));
    else
      FEntries.push_back(std::move(Item.Entry));
  FImproper = Stream.ImproperLineCount();
  FError = Stream.Error();
  FErrorMessage = Stream.ErrorMessage();
  FNameType = Stream.NameType();
  if (FError != cfNone) FEntries.clear();
}

void TChecksumFileReader::ReadFile(const std::string& Path) {
  TChecksumStream Stream(ForcedType);
  if (!Stream.Open(Path)) {
    FEntries.clear();
    FProblems.clear();
    FImproper = 0;
    FError = Stream.Error();
    FErrorMessage = Stream.ErrorMessage();
    FNameType = htNone;
    return;
  }
  Read(Stream);
}

void TChecksumFileReader::ReadStream(std::istream& Input, const std::string& FileName) {
  TChecksumStream Stream(ForcedType);
  Stream.OpenStream(Input, FileName);
  Read(Stream);
}

void TChecksumFileReader::ReadData(std::string_view Data, const std::string& FileName) {
  TChecksumStream Stream(ForcedType);
  Stream.OpenData(Data, FileName);
  Read(Stream);
}
