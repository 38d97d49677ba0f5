// The program's version: a small version resource is generated from the build's project
// version and built into the program (uVersionResource.cpp.in); TVersionInfo reads and
// parses it, and VersionText turns its four numbers into the text the user sees.
#pragma once

#include "uDateTime.h"
#include "uExceptions.h"
#include "uResourceStrings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

DIGESTOR_RESOURCESTRING(sresourcenotfound, "uVersionInfo",
                        "The specified resource name cannot be found in the image file.");
DIGESTOR_RESOURCESTRING(sbadversionresource, "uVersionInfo", "The version resource is damaged (line %d).");

void RegisterVersionInfoStrings();

inline constexpr int RT_VERSION = 16;
inline constexpr int VS_VERSION_INFO = 1;

struct TProgramVersion {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;
  friend bool operator==(const TProgramVersion&, const TProgramVersion&) = default;
};

// The fixed part: each version is two 32-bit words, major/minor in the high and low half
// of the first, release/build in those of the second.
struct TVersionFixedInfo {
  std::uint32_t FileVersionMS = 0;
  std::uint32_t FileVersionLS = 0;
  std::uint32_t ProductVersionMS = 0;
  std::uint32_t ProductVersionLS = 0;
  std::uint32_t FileFlags = 0;
  std::uint32_t FileOS = 0;
  std::uint32_t FileType = 0;

  TProgramVersion FileVersion() const;
  TProgramVersion ProductVersion() const;
};

struct TVersionStringTable {
  QString Name;  // language and code page in hexadecimal, "040904E4"
  std::vector<std::pair<QString, QString>> Values;
  QString Value(const QString& Key) const;
};

struct TVersionTranslation {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
};

// A parsed version resource. The stored form is text, one entry per line:
//   [FixedFileInfo]      FileVersion=4.1.0.0, ProductVersion=..., FileFlags=0x0, FileOS=..., FileType=...
//   [StringFileInfo\040904E4]   Key=Value (the value runs to the end of the line)
//   [VarFileInfo]        Translation=0x0409,1252
// Empty lines are skipped; anything else fails the parse with the line number.
class TVersionResource {
 public:
  TVersionFixedInfo FixedInfo;
  std::vector<TVersionStringTable> StringTables;
  std::vector<TVersionTranslation> Translations;

  void Clear();
  // Throws EOSError on a malformed resource, leaving the object cleared.
  void Parse(const QByteArray& Data);
};

// The resources built into the program, found by type and identifier. False when the
// program has no such resource.
bool FindProgramResource(int Type, int Id, QByteArray& Data);

class TVersionInfo {
 public:
  TVersionInfo();
  ~TVersionInfo();
  TVersionInfo(const TVersionInfo&) = delete;
  TVersionInfo& operator=(const TVersionInfo&) = delete;

  // Reads and parses the program's version resource; EOSError when it is missing.
  void LoadFromResource(int Id = VS_VERSION_INFO);
  // The same for resource bytes from elsewhere.
  void LoadFromBytes(const QByteArray& Data);

  const TVersionFixedInfo& FixedInfo() const { return FResource->FixedInfo; }
  const TVersionResource& Resource() const { return *FResource; }

 private:
  std::unique_ptr<TVersionResource> FResource;
};

// The file version of the program's own resource.
TProgramVersion GetProgramVersion();
// "4.1" for 4.1.0.0, "4.1.2" for 4.1.2.0, "4.1.0.7 Beta" for 4.1.0.7.
QString VersionTextOf(const TProgramVersion& Version);
// VersionTextOf(GetProgramVersion()), computed on first use.
QString VersionText();
// The release this build belongs to: 2020-09-03.
TDateTime ReleaseDate();
// ReleaseDate as YYYY-MM-DD.
QString ReleaseDateText();
