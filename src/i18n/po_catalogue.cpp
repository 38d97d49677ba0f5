/*
 * Turns the bytes of a PO file into entries and answers lookups over them. Loading splits the data
 * into lines and feeds them in order to an EntryReader, which gathers raw fields and appends an
 * entry once the next one begins or the data ends. The usable entries are then indexed by folded
 * identifier and by msgid, and a lookup tries the identifier first and the msgid second. Both
 * indexes hold positions in the entry vector, so vector and indexes are cleared and rebuilt
 * together.
 */
#include "po_catalogue.h"

#include "ascii.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view TrimBlanks(std::string_view line) {
  std::size_t begin = 0, end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

// Parses the quoted literal that rest starts with; nothing but blanks may follow it.
bool ParseLiteral(std::string_view rest, std::string* text) {
  const std::string_view r = TrimBlanks(rest);
  if (r.empty() || r[0] != '"') return false;
  // Scanning starts behind the opening quote. A backslash takes the character after it along, so
  // \" does not close the literal; a backslash at the end can carry i past the end, which the next
  // test also covers.
  std::size_t i = 1;
  while (i < r.size() && r[i] != '"') i += r[i] == '\\' ? 2 : 1;
  if (i >= r.size()) return false;  // unterminated, e.g. a truncated file
  if (!TrimBlanks(r.substr(i + 1)).empty()) return false;
  return DecodePoLiteral(r.substr(1, i - 1), text);
}

// The keyword at the start of line, followed by a blank, a quote or "[": its length, or 0.
std::size_t KeywordLength(std::string_view line, std::string_view keyword) {
  // The test of the following character keeps "msgid" from matching a "msgid_plural" line: the
  // next character there is "_", so the result is 0.
  if (!line.starts_with(keyword)) return 0;
  if (line.size() == keyword.size()) return keyword.size();
  const char next = line[keyword.size()];
  return IsBlank(next) || next == '"' || next == '[' ? keyword.size() : 0;
}

// The fields of the entry being read, as raw bytes.
struct RawEntry {
  std::string context, id, id_plural, reference;
  std::vector<std::string> strs;
  std::vector<std::string> flags;
  bool has_context = false, has_id = false, has_str = false, broken = false;
};

// The field a continuation line extends.
enum class Field { kNone, kContext, kId, kIdPlural, kStr };

// Call Line for the lines in file order, then Finish once, because no further line ends the last
// entry. The vector is borrowed and must outlive the reader.
class EntryReader {
 public:
  explicit EntryReader(std::vector<CatalogueEntry>* out) : entries_(out) {}

  void Line(std::string_view raw_line) {
    const std::string_view l = TrimBlanks(raw_line);
    if (l.empty()) {
      // A blank line before any msgid or msgstr ends nothing, so flags and a reference gathered
      // above it still belong to the entry that follows.
      if (Started()) Finish();
      return;
    }
    if (l[0] == '#') {
      // Comments stand before the entry they describe, so one that comes after a msgid or msgstr
      // already belongs to the next entry.
      if (Started()) Finish();
      // Needed when only a msgctxt was read: Finish was not called then, and a quoted line after
      // the comment would otherwise extend the context.
      current_ = Field::kNone;
      if (l.starts_with("#,")) {
        std::string_view flags = l.substr(2);
        for (;;) {
          // Without a comma the position is npos, and substr then takes the whole rest as the last
          // flag. "#, fuzzy, c-format" yields "fuzzy" and "c-format".
          const std::size_t comma = flags.find(',');
          const std::string_view flag = TrimBlanks(flags.substr(0, comma));
          if (!flag.empty()) raw_.flags.emplace_back(flag);
          if (comma == std::string_view::npos) break;
          flags.remove_prefix(comma + 1);
        }
      } else if (l.starts_with("#:") && raw_.reference.empty()) {
        const std::string_view refs = TrimBlanks(l.substr(2));
        std::size_t end = 0;
        while (end < refs.size() && !IsBlank(refs[end])) ++end;
        raw_.reference = refs.substr(0, end);
      }
      return;  // "#~" (obsolete entries) and all other comments are skipped
    }
    if (l[0] == '"') {
      std::string text;
      // There is no open field at the start of the data, after a comment or after a fault; a
      // quoted line there marks the entry as broken.
      std::string* field = CurrentField();
      if (field == nullptr || !ParseLiteral(l, &text)) return Break();
      field->append(text);
      return;
    }
    if (std::size_t n = KeywordLength(l, "msgctxt")) {
      if (Started()) Finish();
      raw_.has_context = true;
      Start(Field::kContext, l.substr(n));
    } else if ((n = KeywordLength(l, "msgid_plural"))) {
      // The plural has its place between msgid and msgstr; anywhere else it spoils the entry.
      if (!raw_.has_id || raw_.has_str) raw_.broken = true;
      Start(Field::kIdPlural, l.substr(n));
    } else if ((n = KeywordLength(l, "msgid"))) {
      // After a msgctxt alone Started() is still false, so this msgid joins that context. After a
      // complete entry it is true, and the new entry begins even without a blank line between
      // them.
      if (Started()) Finish();
      raw_.has_id = true;
      Start(Field::kId, l.substr(n));
    } else if ((n = KeywordLength(l, "msgstr"))) {
      if (!raw_.has_id) raw_.broken = true;
      raw_.has_str = true;
      std::string_view rest = l.substr(n);
      std::size_t index = 0;
      if (!rest.empty() && rest[0] == '[') {
        // One or two digits: "msgstr[-1]" or a huge index is a broken entry.
        const std::size_t close = rest.find(']');
        // The bracket is still part of rest, so close is 2 for "[0]" and 3 for "[12]", while "[]"
        // gives 1 and is refused. The index thus stays at 99 or below, which also bounds the
        // resize further down.
        if (close == std::string_view::npos || close < 2 || close > 3) return Break();
        for (std::size_t i = 1; i < close; ++i) {
          if (rest[i] < '0' || rest[i] > '9') return Break();
          index = index * 10 + static_cast<std::size_t>(rest[i] - '0');
        }
        rest.remove_prefix(close + 1);
      }
      // Must come before Start, which stores through strs[str_index_]. Skipped forms become empty
      // strings: an entry with only msgstr[2] gets three strings, the first one empty, and so is
      // not usable.
      if (raw_.strs.size() <= index) raw_.strs.resize(index + 1);
      str_index_ = index;
      Start(Field::kStr, rest);
    } else {
      Break();  // text that belongs to no keyword
    }
  }

  // Whether or not the entry is kept, the state is reset, so its flags, reference and faults do
  // not pass to the next one. With nothing gathered it adds nothing.
  void Finish() {
    if (raw_.has_id && raw_.has_str && !raw_.broken) Emit();
    raw_ = RawEntry();
    current_ = Field::kNone;
  }

 private:
  // A msgid, a msgstr or a fault has been seen: the next entry's first line ends this one.
  bool Started() const { return raw_.has_id || raw_.has_str || raw_.broken; }

  void Break() {
    raw_.broken = true;
    // With no open field, quoted lines that continue the faulty string are not added to anything.
    current_ = Field::kNone;
  }

  // The pointer leads into raw_ and is good only until strs is resized or raw_ is replaced. For
  // kStr, str_index_ must be below strs.size().
  std::string* FieldOf(Field field) {
    switch (field) {
      case Field::kContext: return &raw_.context;
      case Field::kId: return &raw_.id;
      case Field::kIdPlural: return &raw_.id_plural;
      case Field::kStr: return &raw_.strs[str_index_];
      case Field::kNone: break;
    }
    return nullptr;
  }

  std::string* CurrentField() { return FieldOf(current_); }

  // Assigns instead of appending, so a keyword repeated within an entry replaces the earlier text.
  // The field opens for continuation lines only once its first literal has been parsed.
  void Start(Field field, std::string_view rest) {
    std::string text;
    if (!ParseLiteral(rest, &text)) return Break();
    *FieldOf(field) = std::move(text);
    current_ = field;
  }

  void Emit() {
    // Checked here and not line by line, because a character may be put together from several
    // escapes or continued literals: "\xC3" followed by "\xA9" is valid only once joined.
    bool ok = IsWellFormedUtf8(raw_.context) && IsWellFormedUtf8(raw_.id) && IsWellFormedUtf8(raw_.id_plural) &&
              IsWellFormedUtf8(raw_.reference);
    for (const std::string& s : raw_.strs) ok = ok && IsWellFormedUtf8(s);
    if (!ok) return;
    CatalogueEntry e;
    // Copied before the next statement moves the context away. The presence of msgctxt decides,
    // not its content: an empty msgctxt gives an empty identifier even when there is a reference.
    e.identifier = raw_.has_context ? raw_.context : raw_.reference;
    e.context = std::move(raw_.context);
    e.original = std::move(raw_.id);
    e.original_plural = std::move(raw_.id_plural);
    e.translations = std::move(raw_.strs);
    e.flags = std::move(raw_.flags);
    // Reads e.flags, since raw_.flags has just been moved from.
    for (const std::string& f : e.flags) {
      e.fuzzy = e.fuzzy || AsciiEqualNoCase(f, "fuzzy");
      e.bad_format = e.bad_format || AsciiEqualNoCase(f, "badformat");
    }
    entries_->push_back(std::move(e));
  }

  std::vector<CatalogueEntry>* entries_;
  RawEntry raw_;
  Field current_ = Field::kNone;
  std::size_t str_index_ = 0;  // the msgstr[] that Field::kStr is
};

int HexValue(char h) {
  if (h >= '0' && h <= '9') return h - '0';
  if (h >= 'a' && h <= 'f') return h - 'a' + 10;
  if (h >= 'A' && h <= 'F') return h - 'A' + 10;
  return -1;
}

// Runs of code points with a lower case letter, as QString::toLower maps them.
struct LowerCaseRun {
  char32_t first, last;
  // Only every step-th code point counted from first is mapped; with a step of 2 the ones between
  // are left as they are.
  int step;
  long delta;
};
// The binary search in LowerCase needs the runs in ascending order of first, without overlaps.
constexpr LowerCaseRun kLowerCaseRuns[] = {
#include "lower_case_table.inc"
};

char32_t LowerCase(char32_t c) {
  if (c == 0x130) return 'i';
  // Finds the first run that starts after c; the run before it is the only one that can contain c.
  // When there is none before it, c lies below the whole table.
  const auto* run = std::upper_bound(std::begin(kLowerCaseRuns), std::end(kLowerCaseRuns), c,
                                     [](char32_t value, const LowerCaseRun& r) { return value < r.first; });
  if (run == std::begin(kLowerCaseRuns)) return c;
  --run;
  if (c > run->last || (c - run->first) % static_cast<char32_t>(run->step) != 0) return c;
  // Computed in a signed type because delta may be negative.
  return static_cast<char32_t>(static_cast<long>(c) + run->delta);
}

// Writes the shortest form, without checking c for surrogates or range. For U+00E9 the two bytes
// are 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The whole file, or nothing when it cannot be read or is larger than kMaxCatalogueFileSize.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file_name) {
  // The overloads with an error_code report a failure through it instead of throwing.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file_name, error);
  if (error || std::filesystem::is_directory(status)) return std::nullopt;
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return std::nullopt;
  if (std::filesystem::is_regular_file(status)) {
    // Refuses a large file before reading it. If the size cannot be had, the limit in the loop
    // below still holds.
    const std::uintmax_t size = std::filesystem::file_size(file_name, error);
    if (!error && size > kMaxCatalogueFileSize) return std::nullopt;
  }
  // Read up to one byte past the limit: a file that grew while we looked, or a device or
  // pipe that has no size, is refused just the same.
  std::string data;
  char chunk[64 * 1024];
  while (data.size() <= kMaxCatalogueFileSize) {
    in.read(chunk, sizeof chunk);
    // Appended before the stream is tested, because the last, short read sets the fail state
    // although it delivered bytes.
    data.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  // Reaching the end of the file sets eof and fail but not bad, so bad singles out a real read
  // error.
  if (in.bad() || data.size() > kMaxCatalogueFileSize) return std::nullopt;
  return data;
}

}  // namespace

bool DecodePoLiteral(std::string_view escaped, std::string* text) {
  text->clear();
  text->reserve(escaped.size());
  const std::size_t n = escaped.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = escaped[i];
    if (c != '\\') {
      text->push_back(c);
      continue;
    }
    // On failure text keeps what was decoded up to here.
    if (++i >= n) return false;
    const char d = escaped[i];
    switch (d) {
      case 'n': text->push_back('\n'); break;
      case 't': text->push_back('\t'); break;
      case 'r': text->push_back('\r'); break;
      case 'a': text->push_back('\a'); break;
      case 'b': text->push_back('\b'); break;
      case 'f': text->push_back('\f'); break;
      case 'v': text->push_back('\v'); break;
      case 'x': {
        int value = 0, digits = 0;
        // Takes at most two digits, so "\x41B" is "A" followed by "B". Without any digit the
        // result is a plain "x".
        while (digits < 2 && i + 1 < n && HexValue(escaped[i + 1]) >= 0) {
          value = value * 16 + HexValue(escaped[++i]);
          ++digits;
        }
        text->push_back(digits == 0 ? 'x' : static_cast<char>(value));
        break;
      }
      default:
        if (d >= '0' && d <= '7') {
          int value = d - '0';
          // Up to three digits: "\101" gives 1, 8, then 65, which is "A". "\777" would be 511 and
          // is cut to 255 by the mask.
          for (int digits = 1; digits < 3 && i + 1 < n && escaped[i + 1] >= '0' && escaped[i + 1] <= '7'; ++digits)
            value = value * 8 + (escaped[++i] - '0');
          text->push_back(static_cast<char>(value & 0xFF));
        } else {
          text->push_back(d);  // \" \\ \' \? and anything unknown: the character itself
        }
    }
  }
  return true;
}

bool IsWellFormedUtf8(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Only the second byte can have a narrower range, depending on the lead byte; later bytes may
    // be anything from 80 to BF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;   // overlong
      if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;   // overlong
      if (b == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return false;  // a continuation byte, an overlong lead or past U+10FFFF
    }
    // i is below n here, so the subtraction cannot wrap.
    if (n - i < length) return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (c < 0x80 || c > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

std::string FoldIdentifier(std::string_view identifier) {
  std::string folded;
  folded.reserve(identifier.size());
  const std::size_t n = identifier.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(identifier[i]);
    if (b < 0x80) {
      folded.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + ('a' - 'A')) : static_cast<char>(b));
      ++i;
      continue;
    }
    // A stray continuation byte also gets length 2 here; the check on the next line then turns it
    // down.
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (n - i < length || !IsWellFormedUtf8(identifier.substr(i, length))) {
      folded.push_back(static_cast<char>(b));  // not UTF-8: the byte stands for itself
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 1F for two bytes, 0F for three and 07
    // for four.
    char32_t c = b & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(identifier[i + k]) & 0x3F);
    AppendUtf8(LowerCase(c), &folded);
    if (c == 0x130) AppendUtf8(0x307, &folded);  // "İ" is "i" with a combining dot above
    i += length;
  }
  return folded;
}

bool PoCatalogue::LoadFromFile(const std::filesystem::path& file_name) {
  Clear();
  std::optional<std::string> data = ReadSmallFile(file_name);
  if (!data) return false;
  // The content does not influence the result: a file that was read but holds no entry still gives
  // true.
  LoadFromData(*data);
  return true;
}

void PoCatalogue::LoadFromData(std::string_view data) {
  Clear();
  EntryReader reader(&entries_);
  // Left in place, the byte order mark would turn the first line into text without a keyword.
  std::size_t pos = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const std::size_t n = data.size();
  while (pos < n) {
    std::size_t end = pos;
    while (end < n && data[end] != '\n' && data[end] != '\r') ++end;
    reader.Line(data.substr(pos, end - pos));
    pos = end + 1;
    // Otherwise a blank line would appear after every CR LF line and end an entry between its
    // msgid and msgstr.
    if (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n') ++pos;  // CR LF is one line end
  }
  reader.Finish();
  BuildIndex();
}

void PoCatalogue::Clear() {
  entries_.clear();
  by_identifier_.clear();
  by_original_.clear();
  usable_ = 0;
}

void PoCatalogue::BuildIndex() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const CatalogueEntry& e = entries_[i];
    if (!e.Usable()) continue;
    ++usable_;
    // try_emplace leaves an existing key alone, so the first usable entry in file order wins among
    // duplicates.
    if (!e.identifier.empty()) by_identifier_.try_emplace(FoldIdentifier(e.identifier), i);
    by_original_.try_emplace(e.original, i);
  }
}

bool PoCatalogue::FindTranslation(std::string_view identifier, std::string_view english,
                                  std::string* translation) const {
  auto found = by_identifier_.end();
  if (!identifier.empty()) found = by_identifier_.find(FoldIdentifier(identifier));
  // Only usable entries are indexed, so the identifier of a fuzzy entry is not found here and the
  // msgid decides. That second comparison is exact, letter case included.
  if (found == by_identifier_.end()) {
    found = by_original_.find(std::string(english));
    if (found == by_original_.end()) return false;
  }
  *translation = entries_[found->second].Translation();
  return true;
}

std::string PoCatalogue::Translate(std::string_view identifier, std::string_view english) const {
  std::string translation;
  return FindTranslation(identifier, english, &translation) ? translation : std::string(english);
}
