// The program's version, in standard C++: a small version resource is generated from the
// build's project version and built into the program (version_resource.cpp.in);
// VersionInfo reads and parses it, and VersionText turns its four numbers into the text
// both programs show ("digestor-cli --version", the About box).
#pragma once

#include "resource_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

DIGESTOR_RESOURCESTRING(sresourcenotfound, "uVersionInfo",
                        "The specified resource name cannot be found in the image file.");
DIGESTOR_RESOURCESTRING(sbadversionresource, "uVersionInfo", "The version resource is damaged (line %d).");

void RegisterVersionInfoStrings();

inline constexpr int kResourceTypeVersion = 16;
inline constexpr int kVersionResourceId = 1;

struct ProgramVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t release = 0;
  std::uint16_t build = 0;
  friend bool operator==(const ProgramVersion&, const ProgramVersion&) = default;
};

// The fixed part: each version is two 32-bit words, major/minor in the high and low half
// of the first, release/build in those of the second.
struct VersionFixedInfo {
  std::uint32_t file_version_ms = 0;
  std::uint32_t file_version_ls = 0;
  std::uint32_t product_version_ms = 0;
  std::uint32_t product_version_ls = 0;
  std::uint32_t file_flags = 0;
  std::uint32_t file_os = 0;
  std::uint32_t file_type = 0;

  ProgramVersion FileVersion() const;
  ProgramVersion ProductVersion() const;
};

struct VersionStringTable {
  std::string name;  // language and code page in hexadecimal, "040904E4"
  std::vector<std::pair<std::string, std::string>> values;
  // The value of key; empty when the table has none.
  std::string Value(std::string_view key) const;
};

struct VersionTranslation {
  std::uint16_t language = 0;
  std::uint16_t code_page = 0;
};

// A parsed version resource. The stored form is text (UTF-8), one entry per line:
//   [FixedFileInfo]      FileVersion=4.1.0.0, ProductVersion=..., FileFlags=0x0, FileOS=..., FileType=...
//   [StringFileInfo\040904E4]   Key=Value (the value runs to the end of the line)
//   [VarFileInfo]        Translation=0x0409,1252
// Empty lines are skipped; anything else fails the parse with the line number.
struct VersionResource {
  VersionFixedInfo fixed_info;
  std::vector<VersionStringTable> string_tables;
  std::vector<VersionTranslation> translations;

  void Clear();
  // Throws OSError on a malformed resource, leaving the object cleared.
  void Parse(std::string_view data);
};

// The resources built into the program, found by type and identifier; empty when the
// program has no such resource.
std::string_view FindProgramResource(int type, int id);

class VersionInfo {
 public:
  // Reads and parses the program's version resource; OSError when it is missing.
  void LoadFromResource(int id = kVersionResourceId);
  // The same for resource bytes from elsewhere.
  void LoadFromBytes(std::string_view data);

  const VersionFixedInfo& FixedInfo() const { return resource_.fixed_info; }
  const VersionResource& Resource() const { return resource_; }

 private:
  VersionResource resource_;
};

// The file version of the program's own resource.
ProgramVersion GetProgramVersion();
// "4.1" for 4.1.0.0, "4.1.2" for 4.1.2.0, "4.1.0.7 Beta" for 4.1.0.7.
std::string VersionTextOf(const ProgramVersion& version);
// VersionTextOf(GetProgramVersion()), computed on first use.
const std::string& VersionText();
// The day this release came out, as YYYY-MM-DD: "2020-09-03".
std::string ReleaseDateText();
