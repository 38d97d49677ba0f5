#include "uChecksumFile.h"

#include "uChecksumAlgorithms.h"

#include "uPathCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

void RegisterChecksumFileStrings() {
  RegisterResourceStrings({&schecksumfileempty, &schecksumfilebinary, &schecksumlinetoolong, &snoproperchecksumlines,
                           &simproperchecksumline, &sunsupportedchecksumtype, &schecksumwronglength,
                           &schecksumunknownlength, &schecksumtypeconflict});
}

namespace {

// A line as one layout reads it, before its digest is checked against the types.
struct TParsedLine {
  QByteArray Name;
  QByteArray Hex;
  const TChecksumAlgorithm* Tag = nullptr;  // the tagged layout's algorithm
  qint64 Size = -1;
};

// Shorter hexadecimal words are parts of names ("cafe babe.txt 1234abcd"), not digests.
constexpr qsizetype ShortestDigest = 8;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsTagChar(char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '-' || C == '_';
}
bool AllHex(const QByteArray& Text) {
  for (char C : Text)
    if (!IsHex(C)) return false;
  return !Text.isEmpty();
}
qsizetype HexRun(const QByteArray& Text, qsizetype From = 0) {
  qsizetype I = From;
  while (I < Text.size() && IsHex(Text[I])) ++I;
  return I - From;
}
QByteArray TrimmedRight(QByteArray Text) {
  while (!Text.isEmpty() && IsBlank(Text.back())) Text.chop(1);
  return Text;
}

// The escaped form of md5sum and its family: "\\" for a backslash, "\n" and "\r" for the
// line breaks; any other escape makes the line unreadable, as there.
std::optional<QByteArray> Unescape(const QByteArray& Text) {
  QByteArray Result;
  Result.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\\') {
      Result += Text[I];
      continue;
    }
    if (++I == Text.size()) return std::nullopt;
    switch (Text[I]) {
      case '\\': Result += '\\'; break;
      case 'n': Result += '\n'; break;
      case 'r': Result += '\r'; break;
      default: return std::nullopt;
    }
  }
  return Result;
}

// "TAG (NAME) = HEX", blanks around the parentheses and "=" optional; the name runs to
// the last ")" before the "=", so it may itself hold ") = ".
std::optional<TParsedLine> ParseTagged(const QByteArray& Body) {
  const qsizetype Open = Body.indexOf('(');
  const qsizetype Equals = Body.lastIndexOf('=');
  if (Open <= 0 || Equals < Open) return std::nullopt;
  const QByteArray Tag = TrimmedRight(Body.left(Open));
  for (char C : Tag)
    if (!IsTagChar(C)) return std::nullopt;
  const TChecksumAlgorithm* Algorithm = FindChecksumAlgorithmByTag(Tag);
  if (!Algorithm) return std::nullopt;
  qsizetype HexStart = Equals + 1;
  while (HexStart < Body.size() && IsBlank(Body[HexStart])) ++HexStart;
  const QByteArray Hex = Body.mid(HexStart);
  const QByteArray BeforeEquals = TrimmedRight(Body.left(Equals));
  if (!AllHex(Hex) || !BeforeEquals.endsWith(')')) return std::nullopt;
  const QByteArray Name = BeforeEquals.mid(Open + 1, BeforeEquals.size() - Open - 2);
  if (Name.isEmpty()) return std::nullopt;
  return TParsedLine{Name, Hex, Algorithm};
}

// "HEX  NAME", "HEX *NAME" (binary marker) or, as coreutils also takes it, one blank.
std::optional<TParsedLine> ParseSum(const QByteArray& Body) {
  const qsizetype Digits = HexRun(Body);
  if (Digits < ShortestDigest || Digits >= Body.size() || !IsBlank(Body[Digits])) return std::nullopt;
  qsizetype NameStart = Digits + 1;
  if (NameStart < Body.size() && (Body[NameStart] == ' ' || Body[NameStart] == '*')) ++NameStart;
  if (NameStart >= Body.size()) return std::nullopt;
  return TParsedLine{Body.mid(NameStart), Body.left(Digits)};
}

// "NAME HEX": the digest is the last word; the name may hold blanks.
std::optional<TParsedLine> ParseSFV(const QByteArray& Body) {
  qsizetype Blank = Body.size() - 1;
  while (Blank >= 0 && !IsBlank(Body[Blank])) --Blank;
  if (Blank <= 0) return std::nullopt;
  const QByteArray Hex = Body.mid(Blank + 1);
  const QByteArray Name = TrimmedRight(Body.left(Blank));
  if (Hex.size() < ShortestDigest || !AllHex(Hex) || Name.isEmpty()) return std::nullopt;
  return TParsedLine{Name, Hex};
}

// "ed2k://|file|NAME|SIZE|HASH|" then optional parts such as "h=AICH|" and a closing "/".
std::optional<TParsedLine> ParseED2KLink(const QByteArray& Body) {
  static const QByteArray Prefix("ed2k://|file|");
  if (Body.size() < Prefix.size() || Body.left(Prefix.size()).compare(Prefix, Qt::CaseInsensitive) != 0)
    return std::nullopt;
  const QList<QByteArray> Fields = Body.mid(Prefix.size()).split('|');
  if (Fields.size() < 4 || Fields.back() != "/") return std::nullopt;
  TParsedLine Result;
  Result.Name = QByteArray::fromPercentEncoding(Fields[0]);
  bool SizeOk = false;
  for (char C : Fields[1])
    if (C < '0' || C > '9') return std::nullopt;
  Result.Size = Fields[1].toLongLong(&SizeOk);
  if (!SizeOk || Result.Name.isEmpty()) return std::nullopt;
  Result.Hex = Fields[2];
  if (!AllHex(Result.Hex)) return std::nullopt;
  Result.Tag = FindChecksumAlgorithmByTag("ED2K");
  return Result;
}

}  // namespace

void TChecksumFileReader::Clear() {
  FEntries.clear();
  FProblems.clear();
  FError = cfNone;
  FErrorMessage.clear();
  FNameType = htNone;
  FNameAlgorithm.clear();
  FPreferSFV = false;
}

void TChecksumFileReader::Fail(TChecksumFileError Error, const QString& Message) {
  FEntries.clear();
  FError = Error;
  FErrorMessage = Message;
}

void TChecksumFileReader::ReadFile(const QString& Path) {
  QFile File;
  const bool FromStdin = Path == QLatin1String("-");
  if (FromStdin) {
    (void)File.open(stdin, QIODevice::ReadOnly);
  } else {
    // Opened by the name's own bytes: a name that is not UTF-8 is found as well.
    const int Handle = ::open(PathToNative(Path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat Info {};
    if (Handle < 0) {
      const int Error = errno;
      Clear();
      Fail(cfCannotOpen, QString::fromLocal8Bit(std::strerror(Error)));
      return;
    }
    // A folder opens without complaint and only reading it fails; the system's own words
    // say what it is.
    if (::fstat(Handle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
      ::close(Handle);
      Clear();
      Fail(cfReadError, QString::fromLocal8Bit(std::strerror(EISDIR)));
      return;
    }
    (void)File.open(Handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  }
  ReadDevice(File, FromStdin ? QString() : Path);
}

void TChecksumFileReader::ReadDevice(QIODevice& Device, const QString& FileName) {
  // Read in blocks so that a large file that is no checksum file (a disk image chosen by
  // mistake) is refused at its first NUL or overlong line, not after loading it whole.
  QByteArray Data;
  qsizetype LineStart = 0;
  int Lines = 1;
  for (;;) {
    const QByteArray Block = Device.read(1 << 20);
    if (Block.isEmpty()) break;
    const qsizetype Old = Data.size();
    Data += Block;
    if (Block.contains('\0')) break;  // ReadData names the fault
    for (qsizetype I = Old; I < Data.size(); ++I)
      if (Data[I] == '\n') {
        LineStart = I + 1;
        ++Lines;
      }
    if (Data.size() - LineStart > MaxChecksumLineLength + 1) {
      Clear();
      Fail(cfLineTooLong, FormatText(ResStr(schecksumlinetoolong), {QString::number(Lines)}));
      return;
    }
  }
  if (const auto* File = qobject_cast<QFileDevice*>(&Device); File && File->error() != QFileDevice::NoError) {
    Clear();
    Fail(cfReadError, File->errorString());
    return;
  }
  ReadData(Data, FileName);
}

void TChecksumFileReader::ReadData(const QByteArray& Data, const QString& FileName) {
  Clear();
  if (Data.contains('\0')) return Fail(cfBinary, ResStr(schecksumfilebinary));
  QByteArray Text = Data.startsWith("\xEF\xBB\xBF") ? Data.mid(3) : Data;
  if (Text.isEmpty()) return Fail(cfEmpty, ResStr(schecksumfileempty));

  if (ForcedType == htNone && !FileName.isEmpty())
    if (const TChecksumAlgorithm* A = FindChecksumAlgorithmByFileName(FileName)) {
      FNameType = A->Type;
      FNameAlgorithm = QString::fromLatin1(A->Name);
      FPreferSFV = A->Type == htCRC32;
    }

  qsizetype Start = 0;
  int Number = 0;
  while (Start < Text.size()) {
    qsizetype End = Text.indexOf('\n', Start);
    if (End < 0) End = Text.size();
    ++Number;
    QByteArray Line = Text.mid(Start, End - Start);
    if (Line.endsWith('\r')) Line.chop(1);
    if (Line.size() > MaxChecksumLineLength)
      return Fail(cfLineTooLong, FormatText(ResStr(schecksumlinetoolong), {QString::number(Number)}));
    ReadLine(std::move(Line), Number);
    Start = End + 1;
  }

  if (FEntries.empty()) {
    // A file that only names algorithms Digestor lacks says so rather than "improper".
    const bool AllUnsupported =
        !FProblems.empty() && std::all_of(FProblems.begin(), FProblems.end(), [&](const TChecksumProblem& P) {
          return P.Kind == cpUnsupported && P.Algorithm == FProblems.front().Algorithm;
        });
    Fail(cfNoProperLines, AllUnsupported ? FProblems.front().Message : ResStr(snoproperchecksumlines));
  }
}

void TChecksumFileReader::AddProblem(int Number, TChecksumProblemKind Kind, const QString& Message,
                                     const QString& Algorithm) {
  FProblems.push_back({Number, Kind, Message, Algorithm});
}

void TChecksumFileReader::ReadLine(QByteArray Line, int Number) {
  // Trailing blanks, tabs and carriage returns belong to no layout's name here.
  while (!Line.isEmpty() && (IsBlank(Line.back()) || Line.back() == '\r')) Line.chop(1);
  qsizetype Start = 0;
  while (Start < Line.size() && IsBlank(Line[Start])) ++Start;
  // Blank line or comment: ";" as in SFV files, "#" at the start of a sum file's line as
  // coreutils reads it (an SFV name may begin with "#").
  if (Start == Line.size() || Line[Start] == ';' || (Line.startsWith('#') && !FPreferSFV)) return;
  const QByteArray Plain = Line.mid(Start);
  const bool Escaped = Plain.startsWith('\\');
  const QByteArray Body = Escaped ? Plain.mid(1) : Plain;

  // The layouts that could have written the line, most likely first; the first one whose
  // digest also fits the line's type wins, otherwise the first one's fault is reported.
  // An ED2K link or a known tag settles the layout: "SHA384 (a) = HEX" is a SHA384 line,
  // not an SFV line naming "SHA384 (a) =". Only the tagged and the sum layout know the
  // escaped form: an SFV reading keeps a leading backslash as part of the name.
  struct TReading {
    std::optional<TParsedLine> Line;
    bool NameEscaped;
  };
  std::vector<TReading> Readings;
  if (std::optional<TParsedLine> Link = Escaped ? std::nullopt : ParseED2KLink(Body))
    Readings.push_back({Link, false});
  else if (std::optional<TParsedLine> Tagged = ParseTagged(Body))
    Readings.push_back({Tagged, Escaped});
  else if (FPreferSFV)
    Readings = {{ParseSFV(Plain), false}, {ParseSum(Body), Escaped}};
  else
    Readings = {{ParseSum(Body), Escaped}, {ParseSFV(Plain), false}};

  const size_t ProblemsBefore = FProblems.size();
  for (auto& [Reading, NameEscaped] : Readings) {
    if (!Reading) continue;
    TChecksumEntry Entry;
    Entry.Line = Number;
    Entry.Size = Reading->Size;
    if (NameEscaped) {
      std::optional<QByteArray> Name = Unescape(Reading->Name);
      if (!Name) continue;
      Entry.Name = *Name;
    } else {
      Entry.Name = Reading->Name;
    }
    if (Entry.Name.contains('\0')) continue;  // no file name holds one (a decoded "%00")
    const TChecksumAlgorithm* Tag = Reading->Tag;
    if (AddDigest(Reading->Hex, Tag ? Tag->Type : htNone, Tag ? QString::fromLatin1(Tag->Name) : QString(), Number,
                  Entry)) {
      FProblems.resize(ProblemsBefore);  // a later reading fitted; the earlier faults are void
      FEntries.push_back(std::move(Entry));
      return;
    }
  }
  if (FProblems.size() > ProblemsBefore) {
    FProblems.resize(ProblemsBefore + 1);
    return;
  }
  AddProblem(Number, cpImproper, ResStr(simproperchecksumline));
}

bool TChecksumFileReader::AddDigest(const QByteArray& Hex, THashType TagType, const QString& TagName, int Number,
                                    TChecksumEntry& Entry) {
  THashType Type = htNone;
  if (!TagName.isEmpty()) {
    if (TagType == htNone) {
      AddProblem(Number, cpUnsupported, FormatText(ResStr(sunsupportedchecksumtype), {TagName}), TagName);
      return false;
    }
    if (ForcedType != htNone && ForcedType != TagType) {
      AddProblem(Number, cpImproper,
                 FormatText(ResStr(schecksumtypeconflict), {TagName, HashTypeToString(ForcedType)}));
      return false;
    }
    Type = TagType;
  } else if (ForcedType != htNone) {
    Type = ForcedType;
  } else if (!FNameAlgorithm.isEmpty()) {
    if (FNameType == htNone) {
      AddProblem(Number, cpUnsupported, FormatText(ResStr(sunsupportedchecksumtype), {FNameAlgorithm}), FNameAlgorithm);
      return false;
    }
    // An SFV file names its layout more than its type: rhash --sfv --md5 and Digestor's
    // own "Auto" lists put other digests in it, so there the length decides instead.
    const bool LooseName = FPreferSFV && Hex.size() != DigestHexLength(FNameType);
    // A list of b2sum -l 256 is named B2SUMS too: its shorter digests are another
    // algorithm, not a wrong length.
    if (const TChecksumAlgorithm* Shorter =
            LooseName ? nullptr : FindShortenedChecksumAlgorithm(FNameType, static_cast<int>(Hex.size()))) {
      const QString Name = QString::fromLatin1(Shorter->Name);
      AddProblem(Number, cpUnsupported, FormatText(ResStr(sunsupportedchecksumtype), {Name}), Name);
      return false;
    }
    Type = LooseName ? htNone : FNameType;
  }

  const int Digits = static_cast<int>(Hex.size());
  if (Type != htNone) {
    if (Digits != DigestHexLength(Type)) {
      AddProblem(Number, cpWrongLength,
                 FormatText(ResStr(schecksumwronglength),
                            {HashTypeToString(Type), QString::number(Digits), QString::number(DigestHexLength(Type))}));
      return false;
    }
    Entry.Candidates = THashTypes{Type};
  } else {
    Entry.Candidates = HashTypesOfDigestLength(Digits);
    if (Entry.Candidates.IsEmpty()) {
      AddProblem(Number, cpWrongLength, FormatText(ResStr(schecksumunknownlength), {QString::number(Digits)}));
      return false;
    }
  }
  Entry.Digest = QString::fromLatin1(Hex.toLower());
  return true;
}
