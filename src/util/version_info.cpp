/*
 * Reads the version resource built into the program with standard C++ only and formats its file
 * version as text. VersionText goes through GetProgramVersion and VersionInfo to
 * VersionResource::Parse, which walks the bytes as views and copies only the strings it keeps. A
 * bad line clears everything parsed so far and throws, so a caller gets a whole resource or none.
 * ParseVersion and SplitVersion are inverses and share one layout of the version words.
 */
#include "version_info.h"

#include "exceptions.h"

#include <array>
#include <charconv>

// Built from version_resource.cpp.in.
extern const char DigestorVersionResource[];
extern const std::size_t DigestorVersionResourceSize;

void RegisterVersionInfoStrings() { RegisterResourceStrings({&sresourcenotfound, &sbadversionresource}); }

namespace {

// Storing the comma expression's true gives the registration a place to run during static
// initialization.
const bool kRegistered = (RegisterVersionInfoStrings(), true);

// to_chars writes no terminator, so the end pointer bounds the string; a 32-bit value needs at
// most ten of the sixteen characters.
std::string Decimal(unsigned value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// An empty text counts as blank, and the fixed list of characters makes the answer independent of
// the locale.
bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
  return true;
}

// Decimal, or hexadecimal after "0x"/"0X"; ASCII digits only, nothing above max.
bool ParseNumber(std::string_view text, std::uint32_t max, std::uint32_t& value) {
  // The size is tested first so that the two index accesses stay in range; a bare "0x" is then
  // refused for having no digits.
  const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string_view digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  std::uint64_t v = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
  // from_chars stops at the first character it can't use, so "12a" parses as 12 and only the end
  // pointer shows the leftover. The 64-bit v lets values above max be seen before the cast.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || v > max) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

// "a.b.c.d" into the two version words.
bool ParseVersion(std::string_view text, std::uint32_t& ms, std::uint32_t& ls) {
  std::array<std::uint32_t, 4> n{};
  for (std::size_t i = 0; i < n.size(); ++i) {
    const std::size_t dot = text.find('.');
    // A dot must follow each number but the last: "4.1.0" fails at the third number for want of a
    // dot, "4.1.0.0.0" at the fourth for having one.
    if ((dot == std::string_view::npos) != (i == n.size() - 1)) return false;
    if (!ParseNumber(text.substr(0, dot), 0xFFFF, n[i])) return false;
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  }
  ms = n[0] << 16 | n[1];
  ls = n[2] << 16 | n[3];
  return true;
}

ProgramVersion SplitVersion(std::uint32_t ms, std::uint32_t ls) {
  return {static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFF),
          static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFF)};
}

}  // namespace

ProgramVersion VersionFixedInfo::FileVersion() const { return SplitVersion(file_version_ms, file_version_ls); }
ProgramVersion VersionFixedInfo::ProductVersion() const { return SplitVersion(product_version_ms, product_version_ls); }

std::string VersionStringTable::Value(std::string_view key) const {
  // Entries are searched in file order, so the earlier of two equal keys is returned.
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return {};
}

void VersionResource::Clear() {
  fixed_info = {};
  string_tables.clear();
  translations.clear();
}

void VersionResource::Parse(std::string_view data) {
  Clear();
  enum { kNone, kFixed, kStrings, kVar } section = kNone;
  unsigned line_no = 0;
  // Throws, so no call to fail comes back; Clear runs first to keep half-read data from staying in
  // the object.
  auto fail = [&] {
    Clear();
    throw OSError(FillPlaceholders(Translated(sbadversionresource), {Decimal(line_no)}));
  };
  constexpr std::string_view kStringsPrefix = "StringFileInfo\\";
  // Each round cuts one line off the front of data. Text after the last line feed is a line too,
  // so empty input counts as one blank line and parses without error.
  while (true) {
    const std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines skip this block instead of using continue, because the advance at the bottom
    // must still run or the loop would never end.
    if (!IsBlank(line)) {
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        const std::string_view name = line.substr(1, line.size() - 2);
        if (name == "FixedFileInfo") {
          section = kFixed;
        } else if (name == "VarFileInfo") {
          section = kVar;
        } else if (name.starts_with(kStringsPrefix) && name.size() > kStringsPrefix.size()) {
          section = kStrings;
          // Each such header starts a new table, even under a repeated name, and guarantees that
          // back() has an element for the entries that follow.
          string_tables.push_back({std::string(name.substr(kStringsPrefix.size())), {}});
        } else {
          fail();
        }
      } else {
        const std::size_t eq = line.find('=');
        // Without the throw here, a missing '=' would make eq + 1 wrap to 0 and the whole line
        // would pass as the value.
        if (eq == 0 || eq == std::string_view::npos || section == kNone) fail();
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        bool ok = false;
        switch (section) {
          case kFixed:
            if (key == "FileVersion")
              ok = ParseVersion(value, fixed_info.file_version_ms, fixed_info.file_version_ls);
            else if (key == "ProductVersion")
              ok = ParseVersion(value, fixed_info.product_version_ms, fixed_info.product_version_ls);
            else if (key == "FileFlags")
              ok = ParseNumber(value, 0xFFFFFFFFu, fixed_info.file_flags);
            else if (key == "FileOS")
              ok = ParseNumber(value, 0xFFFFFFFFu, fixed_info.file_os);
            else if (key == "FileType")
              ok = ParseNumber(value, 0xFFFFFFFFu, fixed_info.file_type);
            break;
          case kStrings:
            // The pair builds its own strings, since key and value are views into the caller's
            // bytes.
            string_tables.back().values.emplace_back(key, value);
            ok = true;
            break;
          case kVar: {
            const std::size_t comma = value.find(',');
            std::uint32_t language = 0;
            std::uint32_t code_page = 0;
            // A second comma stays in the code page part, so "0x0409,1252,1" is refused by
            // ParseNumber at "1252,1".
            ok = key == "Translation" && comma != std::string_view::npos &&
                 ParseNumber(value.substr(0, comma), 0xFFFF, language) &&
                 ParseNumber(value.substr(comma + 1), 0xFFFF, code_page);
            if (ok)
              translations.push_back({static_cast<std::uint16_t>(language), static_cast<std::uint16_t>(code_page)});
            break;
          }
          case kNone: break;
        }
        if (!ok) fail();
      }
    }
    // The test must precede the advance: npos + 1 is 0, which would remove nothing and read the
    // same line forever.
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
}

std::string_view FindProgramResource(int type, int id) {
  if (type == kResourceTypeVersion && id == kVersionResourceId)
    return {DigestorVersionResource, DigestorVersionResourceSize};
  return {};
}

void VersionInfo::LoadFromResource(int id) {
  const std::string_view data = FindProgramResource(kResourceTypeVersion, id);
  // An empty view stands for "not found", so a resource of zero length is reported the same way.
  if (data.empty()) throw OSError(Translated(sresourcenotfound));
  LoadFromBytes(data);
}

void VersionInfo::LoadFromBytes(std::string_view data) { resource_.Parse(data); }

ProgramVersion GetProgramVersion() {
  VersionInfo info;
  info.LoadFromResource();
  return info.FixedInfo().FileVersion();
}

std::string VersionTextOf(const ProgramVersion& version) {
  std::string result = Decimal(version.major);
  result += '.';
  result += Decimal(version.minor);
  if (version.release != 0 || version.build != 0) {
    result += '.';
    result += Decimal(version.release);
  }
  if (version.build != 0) {
    result += '.';
    result += Decimal(version.build);
    result += " Beta";
  }
  return result;
}

const std::string& VersionText() {
  // Initialized once, even with concurrent callers; the returned reference stays valid until the
  // program's static objects are destroyed.
  static const std::string text = VersionTextOf(GetProgramVersion());
  return text;
}

std::string ReleaseDateText() { return "2020-09-03"; }
