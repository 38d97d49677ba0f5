#include "uVerificationFile.h"

#include "uNativePath.h"
#include "uPathCodec.h"
#include "uStreams.h"

#include <QDir>
#include <QLocale>

#include <unistd.h>
#include <climits>

void RegisterVerificationFileStrings() {
  RegisterResourceStrings({&sverifyformatsfv, &sverifyformatsum, &snotsupportedverificationformat, &sverifynodigest,
                           &sverifyleftout, &sverifylinebreak, &sverifysemicolon, &sverifysfvnotcrc});
}

namespace {

[[noreturn]] void RaiseNotSupported(TVerifyFormat Format) {
  throw ETVerificationError(
      FormatText(ResStr(snotsupportedverificationformat), {QString::number(static_cast<int>(Format))}).toStdString());
}

// The type whose digest a record's line holds: the chosen one, or for Auto its first.
THashType WrittenHashType(THashType Chosen, const THashList& Digests) {
  if (Chosen != htNone) return Chosen;
  THashType First = htNone;
  ForEachHashType([&](THashType T) {
    if (First == htNone && Digests.HasDigest(T)) First = T;
  });
  return First;
}

bool NeedsEscape(const QString& Name) {
  return Name.contains(QLatin1Char('\\')) || Name.contains(QLatin1Char('\n')) || Name.contains(QLatin1Char('\r'));
}

// The escaped name of coreutils' sum files: the reader undoes exactly these three.
QString EscapedName(const QString& Name) {
  QString Result;
  Result.reserve(Name.size() + 8);
  for (const QChar C : Name) {
    if (C == QLatin1Char('\\'))
      Result += QStringLiteral("\\\\");
    else if (C == QLatin1Char('\n'))
      Result += QStringLiteral("\\n");
    else if (C == QLatin1Char('\r'))
      Result += QStringLiteral("\\r");
    else
      Result += C;
  }
  return Result;
}

// The user's short date, a space and the long time; the time is left out at exactly midnight.
QString HeaderDateTime(const QDateTime& Moment) {
  const QLocale Locale = QLocale::system();
  QString Text = Locale.toString(Moment.date(), QLocale::ShortFormat);
  if (Moment.time() != QTime(0, 0)) Text += QLatin1Char(' ') + Moment.time().toString(QStringLiteral("HH:mm:ss"));
  return Text;
}
}  // namespace

QString VerifyFormatDescription(TVerifyFormat Format) {
  switch (Format) {
    case vfSFV: return ResStr(sverifyformatsfv);
    case vfSUM: return ResStr(sverifyformatsum);
    default: return {};
  }
}

QStringList TVerificationReport::Messages() const {
  QStringList Lines;
  if (WithoutDigest > 0) Lines << FormatText(ResStr(sverifynodigest), {QString::number(WithoutDigest)});
  // A message is one line as well: the name's line breaks are shown as "\n" and "\r".
  for (const TLeftOut& L : LeftOut) {
    const QString Shown = PathForDisplay(L.Path)
                              .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                              .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    Lines << FormatText(ResStr(sverifyleftout), {Shown, L.Reason});
  }
  if (!SfvOtherTypes.IsEmpty())
    Lines << FormatText(
        ResStr(sverifysfvnotcrc),
        {QString::fromStdString(HashTypesToString(SfvOtherTypes)).replace(QLatin1Char(','), QStringLiteral(", "))});
  return Lines;
}

TVerificationReport TVerificationWriter::SaveToFile(const QString& Path) const {
  TFileStream Stream(PathToNativeString(Path), TFileStream::fmCreate);  // closed by its destructor, also on errors
  return SaveToStream(Stream);
}

TVerificationReport TVerificationWriter::SaveToStream(TStream& Stream) const {
  TVerificationReport Report;
  const QByteArray Header = HeaderBytes();
  Stream.WriteBuffer(Header.constData(), Header.size());
  if (!OnNextFile) return Report;
  const THashFile* Record = nullptr;
  while (OnNextFile(Record)) {
    const QByteArray Bytes = RecordBytes(*Record, Report);
    Stream.WriteBuffer(Bytes.constData(), Bytes.size());
  }
  return Report;
}

QByteArray TVerificationWriter::HeaderBytes() const {
  const QString Header = GetHeaderLine();  // checks the format also when no header is wanted
  return WriteHeader ? PathToNative(Header) + LineBreak : QByteArray();
}

QByteArray TVerificationWriter::RecordBytes(const THashFile& HashFile, TVerificationReport& Report) const {
  if (GetFileDigest(HashFile).isEmpty()) {
    ++Report.WithoutDigest;
    if (OmitFailed) return {};
  } else if (const QString Problem = NameProblem(GetFileEntryName(HashFile)); !Problem.isEmpty()) {
    Report.LeftOut.push_back({PathFromNative(HashFile.FilePath), Problem});
    return {};
  } else {
    ++Report.Written;
    // SFV is CRC32's layout: other digests there are written (rhash reads them), but said.
    if (VerifyFormat == vfSFV) {
      THashType Written = HashType;
      if (Written == htNone)
        ForEachHashType([&](THashType T) {
          if (Written == htNone && HashFile.HashList.HasDigest(T)) Written = T;
        });
      if (Written != htCRC32) Report.SfvOtherTypes.Include(Written);
    }
  }
  return PathToNative(GetFileLine(HashFile)) + LineBreak;
}

QString TVerificationWriter::GetHeaderLine() const {
  if (VerifyFormat != vfSFV && VerifyFormat != vfSUM) RaiseNotSupported(VerifyFormat);
  const QDateTime Moment = GeneratedAt.isValid() ? GeneratedAt : QDateTime::currentDateTime();
  // The comment mark of the layout: cksfv takes ";" only, sha256sum --strict "#" only.
  return (VerifyFormat == vfSFV ? QStringLiteral("; ") : QStringLiteral("# ")) +
         FormatText(QStringLiteral("Generated by %s (%s) on %s"),
                    {QStringLiteral("Digestor"), QString::fromLatin1(ProductWebSite), HeaderDateTime(Moment)});
}

QString TVerificationWriter::GetFileLine(const THashFile& HashFile) const {
  if (VerifyFormat != vfSFV && VerifyFormat != vfSUM) RaiseNotSupported(VerifyFormat);
  const QString Name = GetFileEntryName(HashFile);
  const QString Digest = GetFileDigest(HashFile);
  if (Digest.isEmpty()) {
    // cksfv takes ";" only; md5sum --strict takes "#" only; rhash takes both.
    return (VerifyFormat == vfSFV ? QStringLiteral("; ") : QStringLiteral("# ")) + EscapedName(Name) +
           QStringLiteral(": no digest (") + NoDigestReason(HashFile) + QLatin1Char(')');
  }
  if (VerifyFormat == vfSFV) return Name + QLatin1Char(' ') + Digest;
  const QString Escape = NeedsEscape(Name) ? QStringLiteral("\\") : QString();
  // A bare XXH3 line has the length of XXH64, xxhsum's default, and every xxhsum reads it
  // so (and fails it); 0.8.1 reads none of the forms 0.8.2 writes ("XXH3_<hex>  name")
  // but the tagged one, which all read.
  if (WrittenHashType(HashType, HashFile.HashList) == htXXH3)
    return Escape + QStringLiteral("XXH3 (") + EscapedName(Name) + QStringLiteral(") = ") + Digest;
  if (!Escape.isEmpty()) return Escape + Digest + QStringLiteral("  ") + EscapedName(Name);
  return Digest + QStringLiteral("  ") + Name;
}

QString TVerificationWriter::GetFileEntryName(const THashFile& HashFile) const {
  const QString Path = PathFromNative(HashFile.FilePath);
  if (UseFullPath) {
    if (!AbsolutePath || Path.startsWith(QLatin1Char('/'))) return Path;
    // The folder as the system resolves it: "link/.." is not where the text says.
    return PathFromNative(SystemAbsolutePath(HashFile.FilePath));
  }
  // On this platform "/" is the only delimiter; "\" and ":" belong to file names.
  return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TVerificationWriter::GetFileDigest(const THashFile& HashFile) const {
  const std::string& Digest =
      HashType != htNone ? HashFile.HashList.GetDigest(HashType) : HashFile.HashList.GetFirstDigest();
  return QString::fromStdString(FormatDigest(Digest, UpperCaseHash));
}

QString TVerificationWriter::NameProblem(const QString& Name) const {
  if (VerifyFormat != vfSFV) return {};
  if (Name.contains(QLatin1Char('\n')) || Name.contains(QLatin1Char('\r'))) return ResStr(sverifylinebreak);
  if (Name.startsWith(QLatin1Char(';'))) return ResStr(sverifysemicolon);
  return {};
}

QString TVerificationWriter::NoDigestReason(const THashFile& HashFile) const {
  if (OnNoDigestReason)
    if (QString Reason = OnNoDigestReason(HashFile); !Reason.isEmpty()) return Reason;
  if (HashType != htNone && !HashFile.HashList.GetFirstDigest().empty())
    return QString::fromStdString(HashTypeToString(HashType)) + QStringLiteral(" was not computed");
  return QStringLiteral("the file could not be hashed");
}
