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
const std::string& RecordDigest(const DigestList& digests, HashType type) {
  return type != htNone ? digests.GetDigest(type) : digests.GetFirstDigest();
}

std::string DecimalText(int value) {
  char text[16];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

[[noreturn]] void RaiseNotSupported(VerifyFormat format) {
  throw VerificationError(
      FillPlaceholders(Translated(snotsupportedverificationformat), {DecimalText(static_cast<int>(format))}));
}

// The type whose digest a record's line holds: the chosen one, or for Auto its first.
HashType WrittenHashType(HashType chosen, const DigestList& digests) {
  if (chosen != htNone) return chosen;
  HashType first = htNone;
  ForEachHashType([&](HashType t) {
    if (first == htNone && digests.HasDigest(t)) first = t;
  });
  return first;
}

bool NeedsEscape(std::string_view name) { return name.find_first_of("\\\n\r") != std::string_view::npos; }

// The escaped name of coreutils' sum files: the reader undoes exactly these three.
std::string EscapedName(std::string_view name) {
  std::string result;
  result.reserve(name.size() + 8);
  for (const char c : name) {
    if (c == '\\')
      result += "\\\\";
    else if (c == '\n')
      result += "\\n";
    else if (c == '\r')
      result += "\\r";
    else
      result += c;
  }
  return result;
}

void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

// The user's short date (short_date.h), a space and the time as HH:mm:ss, in the local time
// zone; the time is left out at exactly midnight (to the millisecond, as the time was kept).
std::string HeaderDateTime(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  const auto to_the_millisecond = floor<milliseconds>(moment);
  const auto to_the_second = floor<seconds>(to_the_millisecond);
  const std::time_t time = system_clock::to_time_t(time_point_cast<system_clock::duration>(to_the_second));
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  std::string text = ShortDate(DateLocaleName(), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0 || to_the_millisecond != to_the_second) {
    text += ' ';
    AppendTwoDigits(text, local.tm_hour);
    text += ':';
    AppendTwoDigits(text, local.tm_min);
    text += ':';
    AppendTwoDigits(text, local.tm_sec);
  }
  return text;
}

// A name in a message is one line as well: its line breaks are shown as "\n" and "\r".
std::string OneLineName(std::string_view native) {
  std::string shown;
  for (const char c : NameForDisplay(native)) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else
      shown += c;
  }
  return shown;
}
}  // namespace

std::string VerifyFormatDescription(VerifyFormat format) {
  switch (format) {
    case vfSFV: return Translated(sverifyformatsfv);
    case vfSUM: return Translated(sverifyformatsum);
    default: return {};
  }
}

std::vector<std::string> VerificationReport::Messages() const {
  std::vector<std::string> lines;
  if (without_digest > 0) lines.push_back(FillPlaceholders(Translated(sverifynodigest), {DecimalText(without_digest)}));
  for (const LeftOut& l : left_out)
    lines.push_back(FillPlaceholders(Translated(sverifyleftout), {OneLineName(l.path), l.reason}));
  if (!sfv_other_types.IsEmpty()) {
    std::string types;
    for (const char c : HashTypesToString(sfv_other_types)) {
      types += c;
      if (c == ',') types += ' ';
    }
    lines.push_back(FillPlaceholders(Translated(sverifysfvnotcrc), {types}));
  }
  return lines;
}

VerificationReport VerificationWriter::SaveToFile(const std::string& path) const {
  FileStream stream(path, FileStream::fmCreate);  // closed by its destructor, also on errors
  return SaveToStream(stream);
}

VerificationReport VerificationWriter::SaveToStream(Stream& stream) const {
  VerificationReport report;
  const std::string header = HeaderBytes();
  stream.WriteBuffer(header.data(), static_cast<std::int64_t>(header.size()));
  if (!on_next_file) return report;
  const HashedFile* record = nullptr;
  while (on_next_file(record)) {
    const std::string bytes = RecordBytes(*record, report);
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }
  return report;
}

std::string VerificationWriter::HeaderBytes() const {
  if (write_header) return GetHeaderLine() + line_break;
  // The format is checked also when no header is wanted; the date is not looked up.
  if (verify_format != vfSFV && verify_format != vfSUM) RaiseNotSupported(verify_format);
  return {};
}

std::string VerificationWriter::RecordBytes(const HashedFile& hash_file, VerificationReport& report) const {
  if (GetFileDigest(hash_file).empty()) {
    ++report.without_digest;
    if (omit_failed) return {};
  } else if (std::string problem = NameProblem(GetFileEntryName(hash_file)); !problem.empty()) {
    report.left_out.push_back({hash_file.file_path, std::move(problem)});
    return {};
  } else {
    ++report.written;
    // SFV is CRC32's layout: other digests there are written (rhash reads them), but said.
    if (verify_format == vfSFV) {
      const HashType written = WrittenHashType(hash_type, hash_file.hash_list);
      if (written != htCRC32) report.sfv_other_types.Include(written);
    }
  }
  return GetFileLine(hash_file) + line_break;
}

std::string VerificationWriter::GetHeaderLine() const {
  if (verify_format != vfSFV && verify_format != vfSUM) RaiseNotSupported(verify_format);
  const auto moment = generated_at.value_or(std::chrono::system_clock::now());
  // The comment mark of the layout: cksfv takes ";" only, sha256sum --strict "#" only.
  return (verify_format == vfSFV ? "; " : "# ") +
         FillPlaceholders("Generated by %s (%s) on %s", {"Digestor", kProductWebSite, HeaderDateTime(moment)});
}

std::string VerificationWriter::GetFileLine(const HashedFile& hash_file) const {
  if (verify_format != vfSFV && verify_format != vfSUM) RaiseNotSupported(verify_format);
  const std::string name = GetFileEntryName(hash_file);
  const std::string digest = GetFileDigest(hash_file);
  if (digest.empty()) {
    // cksfv takes ";" only; md5sum --strict takes "#" only; rhash takes both.
    return (verify_format == vfSFV ? "; " : "# ") + EscapedName(name) + ": no digest (" + NoDigestReason(hash_file) +
           ')';
  }
  if (verify_format == vfSFV) return name + ' ' + digest;
  const std::string escape = NeedsEscape(name) ? "\\" : "";
  // A bare XXH3 line has the length of XXH64, xxhsum's default, and every xxhsum reads it
  // so (and fails it); 0.8.1 reads none of the forms 0.8.2 writes ("XXH3_<hex>  name")
  // but the tagged one, which all read.
  if (WrittenHashType(hash_type, hash_file.hash_list) == htXXH3)
    return escape + "XXH3 (" + EscapedName(name) + ") = " + digest;
  if (!escape.empty()) return escape + digest + "  " + EscapedName(name);
  return digest + "  " + name;
}

std::string VerificationWriter::GetFileEntryName(const HashedFile& hash_file) const {
  const std::string& path = hash_file.file_path;
  if (use_full_path) {
    if (!absolute_path || path.starts_with('/')) return path;
    // The folder as the system resolves it: "link/.." is not where the text says.
    return SystemAbsolutePath(hash_file.file_path);
  }
  // On this platform "/" is the only delimiter; "\" and ":" belong to file names.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string VerificationWriter::GetFileDigest(const HashedFile& hash_file) const {
  return FormatDigest(RecordDigest(hash_file.hash_list, hash_type), upper_case_hash);
}

std::string VerificationWriter::NameProblem(std::string_view name) const {
  if (verify_format != vfSFV) return {};
  if (name.find_first_of("\n\r") != std::string_view::npos) return Translated(sverifylinebreak);
  if (name.starts_with(';')) return Translated(sverifysemicolon);
  return {};
}

std::string VerificationWriter::NoDigestReason(const HashedFile& hash_file) const {
  if (on_no_digest_reason)
    if (std::string reason = on_no_digest_reason(hash_file); !reason.empty()) return reason;
  if (hash_type != htNone && !RecordDigest(hash_file.hash_list, htNone).empty())
    return HashTypeToString(hash_type) + " was not computed";
  return "the file could not be hashed";
}
