#include "chooser_texts.h"

void RegisterChooserStrings() {
  RegisterResourceStrings({&schooseraddfiles, &schooseraddfolders, &schoosersavelog, &schooserverify, &sfilterallfiles,
                           &sfilterchecksumfiles, &sfiltersfvfiles, &sfiltersumfiles});
}

namespace {

const bool Registered = (RegisterChooserStrings(), true);

// A filter pair; the chooser shows the patterns after the name itself.
QString Pair(const ResourceText& name, const QString& patterns) { return ResStr(name) + QLatin1Char('|') + patterns; }

QString ChecksumPatterns() { return QStringLiteral("*.sfv;") + SumFilePatterns(); }

}  // namespace

QString SumFilePatterns() {
  return QStringLiteral("*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;*.sha256sum;*.sha512sum");
}

QString AddFilesFilter() {
  return Pair(sfilterallfiles, QStringLiteral("*")) + QLatin1Char('|') + Pair(sfilterchecksumfiles, ChecksumPatterns());
}

QString VerifyFilter() {
  // The names rhash, cksfv and the coreutils family give, and the lists beside downloads
  // ("SHA256SUMS", "MD5SUMS.txt").
  const QString patterns =
      ChecksumPatterns() + QStringLiteral(";*.crc;*.crc32;*.md4;*.rmd160;*.ed2k;*SUMS;*SUMS.txt;*SUM");
  return Pair(sfilterchecksumfiles, patterns) + QLatin1Char('|') + Pair(sfilterallfiles, QStringLiteral("*"));
}

QString SaveLogFilter() {
  return AddFilesFilter() + QLatin1Char('|') + Pair(sfiltersfvfiles, QStringLiteral("*.sfv")) + QLatin1Char('|') +
         Pair(sfiltersumfiles, SumFilePatterns());
}
