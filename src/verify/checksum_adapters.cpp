/*
 * Wraps Qt-based look-ups in functions that take and return standard types. Arguments are
 * converted to Qt's types on the way in, the program's own function does the work, and text
 * results come back as UTF-8. The functions keep no state here and can be called independently of
 * one another.
 */
#include "checksum_adapters.h"

#include "checksum_file_texts.h"
#include "uChecksumAlgorithms.h"
#include "uFolderSearch.h"
#include "uHashList.h"
#include "uPathCodec.h"
#include "uResourceStrings.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace {

std::string Format(const TResourceString& text, std::initializer_list<QString> args) {
  // toStdString gives UTF-8, whatever the system's locale.
  return FormatText(ResStr(text), args).toStdString();
}

QString Name(THashType type) { return QString::fromLatin1(HashTypeInfo(type).name); }

}  // namespace

std::string EmptyListText() { return ResStr(schecksumfileempty).toStdString(); }
std::string NoProperLinesText() { return ResStr(snoproperchecksumlines).toStdString(); }
std::string ImproperLineText() { return ResStr(simproperchecksumline).toStdString(); }
std::string UnsupportedTypeText(const std::string& algorithm) {
  return Format(sunsupportedchecksumtype, {QString::fromStdString(algorithm)});
}
std::string WrongLengthText(THashType type, int digits, int expected) {
  // QString::number writes plain digits without the locale's grouping, so 1024 stays "1024".
  return Format(schecksumwronglength, {Name(type), QString::number(digits), QString::number(expected)});
}
std::string UnknownLengthText(int digits) { return Format(schecksumunknownlength, {QString::number(digits)}); }
std::string TypeConflictText(const std::string& tag, THashType forced) {
  return Format(schecksumtypeconflict, {QString::fromStdString(tag), Name(forced)});
}

const TChecksumAlgorithm* FindAlgorithmByTag(std::string_view tag) {
  // The length is passed along because a string_view need not end in a zero byte.
  return FindChecksumAlgorithmByTag(QByteArray(tag.data(), static_cast<qsizetype>(tag.size())));
}

TChecksumNameMatch MatchListName(const std::string& file_name) {
  // The name holds the system's bytes, so it goes through the path codec and is not assumed to be
  // UTF-8.
  return MatchChecksumFileName(PathFromNative(QByteArray::fromStdString(file_name)));
}

bool DigestMatches(const THashList& digests, THashType type, const std::string& expected, bool alternate) {
  const std::string& digest = alternate ? digests.AlternateDigest(type) : digests.GetDigest(type);
  // An empty digest matches nothing, not even an empty expected value, so a digest that is not
  // there cannot pass as a match.
  return !digest.empty() && SameDigest(digest, expected);
}

bool IsPrintableCharacter(char32_t code) { return QChar::isPrint(code); }

ListedPathKind KindOfPath(const std::string& path, int* error) {
  switch (GetPathKind(path, error)) {
    case TPathKind::pkMissing: return ListedPathKind::kMissing;
    case TPathKind::pkFile: return ListedPathKind::kFile;
    case TPathKind::pkFolder: return ListedPathKind::kFolder;
    case TPathKind::pkOther: return ListedPathKind::kOther;
    // Leaves the switch for the return below, which also gives a value outside the listed kinds an
    // answer. Without a default label, compilers can warn when a new kind is not handled.
    case TPathKind::pkUnreachable: break;
  }
  return ListedPathKind::kUnreachable;
}

void RegisterChecksumFileStrings() {
  // These are the strings used by the message functions above; a message added there belongs in
  // this list too.
  RegisterResourceStrings({&schecksumfileempty, &snoproperchecksumlines, &simproperchecksumline,
                           &sunsupportedchecksumtype, &schecksumwronglength, &schecksumunknownlength,
                           &schecksumtypeconflict});
}
