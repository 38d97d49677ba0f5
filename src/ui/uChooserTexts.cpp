/*
 * Registers the file choosers' texts and builds their filters as "name|patterns|name|patterns"
 * strings. SaveLogFilter extends AddFilesFilter, so the shared entries keep the same order in
 * both.
 */
#include "uChooserTexts.h"

void RegisterChooserStrings() {
  RegisterResourceStrings({&schooseraddfiles, &schooseraddfolders, &schoosersavelog, &sfilterallfiles,
                           &sfilterchecksumfiles, &sfiltersfvfiles, &sfiltersumfiles});
}

namespace {

// The comma expression turns a void call into an initialiser, so the strings are registered during
// static initialisation, before anything here is called.
const bool Registered = (RegisterChooserStrings(), true);

// A filter pair; the chooser shows the patterns after the name itself.
QString Pair(const TResourceString& Name, const QString& Patterns) { return ResStr(Name) + QLatin1Char('|') + Patterns; }

QString ChecksumPatterns() { return QStringLiteral("*.sfv;") + SumFilePatterns(); }

}  // namespace

QString SumFilePatterns() {
  return QStringLiteral("*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;*.sha256sum;*.sha512sum");
}

QString AddFilesFilter() {
  return Pair(sfilterallfiles, QStringLiteral("*")) + QLatin1Char('|') + Pair(sfilterchecksumfiles, ChecksumPatterns());
}

QString SaveLogFilter() {
  return AddFilesFilter() + QLatin1Char('|') + Pair(sfiltersfvfiles, QStringLiteral("*.sfv")) + QLatin1Char('|') +
         Pair(sfiltersumfiles, SumFilePatterns());
}
