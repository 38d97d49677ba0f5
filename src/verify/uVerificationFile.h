// The verification file writer: turns the log of hashed files into an SFV file (name,
// digest) or a sum file of the md5sum/sha1sum family (digest, two spaces, name).
#pragma once

#include "uExceptions.h"
#include "uHashList.h"
#include "uHashTypes.h"
#include "uResourceStrings.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TStream;

enum TVerifyFormat : int { vfNone = 0, vfSFV, vfSUM };

DIGESTOR_RESOURCESTRING(sverifyformatsfv, "uVerificationFile", "Simple file verification (SFV)");
DIGESTOR_RESOURCESTRING(sverifyformatsum, "uVerificationFile", "Sum file (MD5SUM, SHA1SUM, etc)");
DIGESTOR_RESOURCESTRING(snotsupportedverificationformat, "uVerificationFile", "Not supported verification format (%d)");

DIGESTOR_DECLARE_EXCEPTION(ETVerificationError, Exception);

// Stored names: "", "SFV", "SUM".
QString VerifyFormatToString(TVerifyFormat Format);
// Exact, case-sensitive match of a stored name; vfNone otherwise.
TVerifyFormat StringToVerifyFormat(const QString& Text);
QString VerifyFormatDescription(TVerifyFormat Format);

// The product's web address written into the header line of every verification file.
inline constexpr const char* ProductWebSite = "https://digestor.quarnel.example/";

class TVerificationWriter {
 public:
  // Yields the next record to write: true with Record set, false when there are no more.
  using TNextFileEvent = std::function<bool(const THashFile*& Record)>;

  THashType HashType = htNone;  // htNone: the first digest each record has ("Auto")
  TVerifyFormat VerifyFormat = vfNone;
  bool UseFullPath = false;
  TNextFileEvent OnNextFile;
  bool UpperCaseHash = false;
  // The moment named in the header line; the current local time when not set.
  QDateTime GeneratedAt;

  // Creates (replaces) the file and writes the whole text.
  void SaveToFile(const QString& Path) const;
  void SaveToStream(TStream& Stream) const;

  QString GetHeaderLine() const;
  QString GetFileLine(const THashFile& HashFile) const;
  QString GetFileEntryName(const THashFile& HashFile) const;
  QString GetFileDigest(const THashFile& HashFile) const;
  static void WriteLine(TStream& Stream, const QString& Line);
};

void RegisterVerificationFileStrings();
