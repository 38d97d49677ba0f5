#include "verification_file.h"

#include "display_name.h"
#include "hash_list.h"
#include "native_path.h"
#include "short_date.h"
#include "streams.h"

#include <charconv>
#include <ctime>

void RegisterVerificationFileStrings() {
  RegisterResourceStrings({&sverifyformatsfv, &sverifyformatsum, &snotsupportedverificationformat, &sverifynodigest,
                           &sverifyleftout, &sverifylinebreak, &sverifysemicolon, &sverifysfvnotcrc});
}

namespace {

// The digest of Type in Digests; for htNone ("Auto") the first one the record has.
const std::string& RecordDigest(const THashList& Digests, THashType Type) {
  return Type != htNone ? Digests.GetDigest(Type) : Digests.GetFirstDigest();
}

std::string DecimalText(int Value) {
  char Text[16];
  return {Text, std::to_chars(Text, Text + sizeof Text, Value).ptr};
}

[[noreturn]] void RaiseNotSupported(TVerifyFormat Format) {
  throw VerificationError(
      FillPlaceholders(Translated(snotsupportedverificationformat), {DecimalText(static_cast<int>(Format))}));
}

// The type whose digest a record's line holds: the chosen one, or for Auto its first.
THashType WrittenHashType(THashType Chosen, const THashList& Digests) {
  if (Chosen != htNone) return Chosen;
  THashType First = htNone;
  ForEachHashType([&](THashType T) {
    if (First == htNone && Digests.HasDigest(T)) First = T;
  });
  return First;
}

bool NeedsEscape(std::string_view Name) { return Name.find_first_of("\\\n\r") != std::string_view::npos; }

// The escaped name of coreutils' sum files: the reader undoes exactly these three.
std::string EscapedName(std::string_view Name) {
  std::string Result;
  Result.reserve(Name.size() + 8);
  for (const char C : Name) {
    if (C == '\\')
      Result += "\\\\";
    else if (C == '\n')
      Result += "\\n";
    else if (C == '\r')
      Result += "\\r";
    else
      Result += C;
  }
  return Result;
}

void AppendTwoDigits(std::string& Text, int Value) {
  Text += static_cast<char>('0' + Value / 10);
  Text += static_cast<char>('0' + Value % 10);
}

// The user's short date (short_date.h), a space and the time as HH:mm:ss, in the local time
// zone; the time is left out at exactly midnight (to the millisecond, as the time was kept).
std::string HeaderDateTime(std::chrono::system_clock::time_point Moment) {
  using namespace std::chrono;
  const auto Milliseconds = floor<milliseconds>(Moment);
  const auto Seconds = floor<seconds>(Milliseconds);
  const std::time_t Time = system_clock::to_time_t(time_point_cast<system_clock::duration>(Seconds));
  std::tm Local{};
  if (!localtime_r(&Time, &Local)) return {};
  std::string Text = ShortDate(DateLocaleName(), Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday);
  if (Local.tm_hour != 0 || Local.tm_min != 0 || Local.tm_sec != 0 || Milliseconds != Seconds) {
    Text += ' ';
    AppendTwoDigits(Text, Local.tm_hour);
    Text += ':';
    AppendTwoDigits(Text, Local.tm_min);
    Text += ':';
    AppendTwoDigits(Text, Local.tm_sec);
  }
  return Text;
}

// A name in a message is one line as well: its line breaks are shown as "\n" and "\r".
std::string OneLineName(std::string_view Native) {
  std::string Shown;
  for (const char C : NameForDisplay(Native)) {
    if (C == '\n')
      Shown += "\\n";
    else if (C == '\r')
      Shown += "\\r";
    else
      Shown += C;
  }
  return Shown;
}
}  // namespace

std::string VerifyFormatDescription(TVerifyFormat Format) {
  switch (Format) {
    case vfSFV: return Translated(sverifyformatsfv);
    case vfSUM: return Translated(sverifyformatsum);
    default: return {};
  }
}

std::vector<std::string> VerificationReport::Messages() const {
  std::vector<std::string> Lines;
  if (WithoutDigest > 0) Lines.push_back(FillPlaceholders(Translated(sverifynodigest), {DecimalText(WithoutDigest)}));
  for (const TLeftOut& L : LeftOut)
    Lines.push_back(FillPlaceholders(Translated(sverifyleftout), {OneLineName(L.Path), L.Reason}));
  if (!SfvOtherTypes.IsEmpty()) {
    std::string Types;
    for (const char C : HashTypesToString(SfvOtherTypes)) {
      Types += C;
      if (C == ',') Types += ' ';
    }
    Lines.push_back(FillPlaceholders(Translated(sverifysfvnotcrc), {Types}));
  }
  return Lines;
}

VerificationReport TVerificationWriter::SaveToFile(const std::string& Path) const {
  FileStream Stream(Path, FileStream::fmCreate);  // closed by its destructor, also on errors
  return SaveToStream(Stream);
}

VerificationReport TVerificationWriter::SaveToStream(TStream& Stream) const {
  VerificationReport Report;
  const std::string Header = HeaderBytes();
  Stream.WriteBuffer(Header.data(), static_cast<std::int64_t>(Header.size()));
  if (!OnNextFile) return Report;
  const THashFile* Record = nullptr;
  while (OnNextFile(Record)) {
    const std::string Bytes = RecordBytes(*Record, Report);
    Stream.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  }
  return Report;
}

std::string TVerificationWriter::HeaderBytes() const {
  if (WriteHeader) return GetHeaderLine() + LineBreak;
  // The format is checked also when no header is wanted; the date is not looked up.
  if (VerifyFormat != vfSFV && VerifyFormat != vfSUM) RaiseNotSupported(VerifyFormat);
  return {};
}

std::string TVerificationWriter::RecordBytes(const THashFile& HashFile, VerificationReport& Report) const {
  if (GetFileDigest(HashFile).empty()) {
    ++Report.WithoutDigest;
    if (OmitFailed) return {};
  } else if (std::string Problem = NameProblem(GetFileEntryName(HashFile)); !Problem.empty()) {
    Report.LeftOut.push_back({HashFile.FilePath, std::move(Problem)});
    return {};
  } else {
    ++Report.Written;
    // SFV is CRC32's layout: other digests there are written (rhash reads them), but said.
    if (VerifyFormat == vfSFV) {
      const THashType Written = WrittenHashType(HashType, HashFile.HashList);
      if (Written != htCRC32) Report.SfvOtherTypes.Include(Written);
    }
  }
  return GetFileLine(HashFile) + LineBreak;
}

std::string TVerificationWriter::GetHeaderLine() const {
  if (VerifyFormat != vfSFV && VerifyFormat != vfSUM) RaiseNotSupported(VerifyFormat);
  const auto Moment = GeneratedAt.value_or(std::chrono::system_clock::now());
  // The comment mark of the layout: cksfv takes ";" only, sha256sum --strict "#" only.
  return (VerifyFormat == vfSFV ? "; " : "# ") +
         FillPlaceholders("Generated by %s (%s) on %s", {"Digestor", ProductWebSite, HeaderDateTime(Moment)});
}

std::string TVerificationWriter::GetFileLine(const THashFile& HashFile) const {
  if (VerifyFormat != vfSFV && VerifyFormat != vfSUM) RaiseNotSupported(VerifyFormat);
  const std::string Name = GetFileEntryName(HashFile);
  const std::string Digest = GetFileDigest(HashFile);
  if (Digest.empty()) {
    // cksfv takes ";" only; md5sum --strict takes "#" only; rhash takes both.
    return (VerifyFormat == vfSFV ? "; " : "# ") + EscapedName(Name) + ": no digest (" + NoDigestReason(HashFile) + ')';
  }
  if (VerifyFormat == vfSFV) return Name + ' ' + Digest;
  const std::string Escape = NeedsEscape(Name) ? "\\" : "";
  // A bare XXH3 line has the length of XXH64, xxhsum's default, and every xxhsum reads it
  // so (and fails it); 0.8.1 reads none of the forms 0.8.2 writes ("XXH3_<hex>  name")
  // but the tagged one, which all read.
  if (WrittenHashType(HashType, HashFile.HashList) == htXXH3)
    return Escape + "XXH3 (" + EscapedName(Name) + ") = " + Digest;
  if (!Escape.empty()) return Escape + Digest + "  " + EscapedName(Name);
  return Digest + "  " + Name;
}

std::string TVerificationWriter::GetFileEntryName(const THashFile& HashFile) const {
  const std::string& Path = HashFile.FilePath;
  if (UseFullPath) {
    if (!AbsolutePath || Path.starts_with('/')) return Path;
    // The folder as the system resolves it: "link/.." is not where the text says.
    return SystemAbsolutePath(HashFile.FilePath);
  }
  // On this platform "/" is the only delimiter; "\" and ":" belong to file names.
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string TVerificationWriter::GetFileDigest(const THashFile& HashFile) const {
  return FormatDigest(RecordDigest(HashFile.HashList, HashType), UpperCaseHash);
}

std::string TVerificationWriter::NameProblem(std::string_view Name) const {
  if (VerifyFormat != vfSFV) return {};
  if (Name.find_first_of("\n\r") != std::string_view::npos) return Translated(sverifylinebreak);
  if (Name.starts_with(';')) return Translated(sverifysemicolon);
  return {};
}

std::string TVerificationWriter::NoDigestReason(const THashFile& HashFile) const {
  if (OnNoDigestReason)
    if (std::string Reason = OnNoDigestReason(HashFile); !Reason.empty()) return Reason;
  if (HashType != htNone && !RecordDigest(HashFile.HashList, htNone).empty())
    return HashTypeToString(HashType) + " was not computed";
  return "the file could not be hashed";
}
