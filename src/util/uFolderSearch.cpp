/*
 * Adapts the native-path folder search to QString names: paths become native bytes on the way in
 * and carried names on the way out, and a search error reaches the caller's handler as a folder
 * plus a readable reason.
 */
#include "uFolderSearch.h"

#include "uPathCodec.h"
#include "uResourceStrings.h"
#include "uStreams.h"

#include <QStringList>

DIGESTOR_RESOURCESTRING(scannotlistfolder, "uFolderSearch", "Cannot list folder \"%s\". %s");
DIGESTOR_RESOURCESTRING(sfoldermoved, "uFolderSearch", "It was moved while it was searched; not searched in it: %s");

namespace {
// The comma expression turns the call into an initialiser, so the strings are registered during
// static initialisation.
const bool Registered = (RegisterResourceStrings({&scannotlistfolder, &sfoldermoved}), true);

QString FromNative(const std::string& Native) { return PathFromNative(QByteArray::fromStdString(Native)); }

// The reason the handler gets: the system's text, or what a move left unsearched.
QString ReasonOf(const FolderSearchError& Error) {
  if (!Error.moved) return SystemErrorText(Error.error);
  QStringList Left;
  for (const std::string& Name : Error.not_searched)
    Left << QLatin1Char('"') + PathForDisplay(FromNative(Name)) + QLatin1Char('"');
  return FormatText(ResStr(sfoldermoved), {Left.join(QStringLiteral(", "))});
}

FolderSearcher::ErrorHandler Reporter(TFolderSearcher::TErrorHandler OnError) {
  // An empty handler must stay empty: wrapped in the lambda it would look set, and calling it
  // would throw std::bad_function_call.
  if (!OnError) return {};
  return [OnError = std::move(OnError)](const FolderSearchError& Error) {
    OnError(FromNative(Error.folder), ReasonOf(Error));
  };
}

}  // namespace

QString FolderErrorText(const QString& Folder, const QString& Reason) {
  return FormatText(ResStr(scannotlistfolder), {PathForDisplay(Folder), Reason});
}

TFolderSearcher::TFolderSearcher(const QString& Folder, TErrorHandler OnError)
    : search_(PathToNative(Folder).toStdString(), Reporter(std::move(OnError))) {}

bool TFolderSearcher::Next(QString& Path) {
  std::string Native;
  // Path keeps its old value once the search is over.
  if (!search_.Next(Native)) return false;
  Path = FromNative(Native);
  return true;
}

TPathKind GetPathKind(const QString& Path, int* Error) { return GetPathKind(PathToNative(Path).toStdString(), Error); }
