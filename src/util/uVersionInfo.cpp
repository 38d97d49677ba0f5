/*
 * Turns the text resource built into the program into version numbers, string tables and
 * translations, and formats the file version for display. VersionText asks GetProgramVersion,
 * which loads a TVersionInfo; that finds the bytes with FindProgramResource and hands them to
 * TVersionResource::Parse. Parsing is all or nothing: the first bad line clears the result and
 * throws. ParseVersion packs the version words and SplitVersion unpacks them, so the two must
 * agree on the layout.
 */
#include "uVersionInfo.h"

#include "date_time_view.h"

#include <QDate>
#include <QStringList>

// Built from uVersionResource.cpp.in.
extern const char DigestorVersionResource[];
extern const std::size_t DigestorVersionResourceSize;

void RegisterVersionInfoStrings() { RegisterResourceStrings({&sresourcenotfound, &sbadversionresource}); }

namespace {

// The comma expression runs the registration during static initialization and yields true as the
// value to store.
const bool Registered = (RegisterVersionInfoStrings(), true);

// Decimal, or hexadecimal after "0x"; nothing else, and nothing above Max.
bool ParseNumber(const QString& Text, std::uint32_t Max, std::uint32_t& Value) {
  bool Ok = false;
  const bool Hex = Text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
  const QString Digits = Hex ? Text.mid(2) : Text;
  if (Digits.isEmpty()) return false;
  // isDigit also accepts digits of other scripts, hence the ASCII limit; signs and spaces are
  // refused here, before the conversion sees them.
  for (QChar C : Digits)
    if (!(C.isDigit() || (Hex && QStringLiteral("abcdefABCDEF").contains(C))) || C.unicode() > 0x7F) return false;
  const qulonglong V = Digits.toULongLong(&Ok, Hex ? 16 : 10);
  // V has 64 bits, so 70000 is compared with a Max of 0xFFFF before narrowing could wrap it.
  if (!Ok || V > Max) return false;
  Value = static_cast<std::uint32_t>(V);
  return true;
}

// "a.b.c.d" into the two version words.
bool ParseVersion(const QString& Text, std::uint32_t& MS, std::uint32_t& LS) {
  const QStringList Parts = Text.split(QLatin1Char('.'));
  // split keeps empty parts, so "4.1..0" passes this count and fails in ParseNumber instead.
  if (Parts.size() != 4) return false;
  std::uint32_t N[4] = {};
  for (int I = 0; I < 4; ++I)
    if (!ParseNumber(Parts[I], 0xFFFF, N[I])) return false;
  MS = N[0] << 16 | N[1];
  LS = N[2] << 16 | N[3];
  return true;
}

TProgramVersion SplitVersion(std::uint32_t MS, std::uint32_t LS) {
  return {static_cast<std::uint16_t>(MS >> 16), static_cast<std::uint16_t>(MS & 0xFFFF),
          static_cast<std::uint16_t>(LS >> 16), static_cast<std::uint16_t>(LS & 0xFFFF)};
}

}  // namespace

TProgramVersion TVersionFixedInfo::FileVersion() const { return SplitVersion(FileVersionMS, FileVersionLS); }
TProgramVersion TVersionFixedInfo::ProductVersion() const { return SplitVersion(ProductVersionMS, ProductVersionLS); }

QString TVersionStringTable::Value(const QString& Key) const {
  // The first match wins when a key was stored twice, and case matters.
  for (const auto& [K, V] : Values)
    if (K == Key) return V;
  return {};
}

void TVersionResource::Clear() {
  FixedInfo = {};
  StringTables.clear();
  Translations.clear();
}

void TVersionResource::Parse(const QByteArray& Data) {
  Clear();
  enum { None, Fixed, Strings, Var } Section = None;
  const QStringList Lines = QString::fromUtf8(Data).split(QLatin1Char('\n'));
  int LineNo = 0;
  // Fail throws and so never returns; the code after a call can rely on the condition it tested.
  // LineNo is captured by reference and names the current line, blank ones included.
  auto Fail = [&] {
    Clear();
    throw EOSError((FormatText(ResStr(sbadversionresource), {QString::number(LineNo)})).toStdString());
  };
  for (QString Line : Lines) {
    ++LineNo;
    if (Line.endsWith(QLatin1Char('\r'))) Line.chop(1);
    if (Line.trimmed().isEmpty()) continue;
    if (Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']'))) {
      const QString Name = Line.mid(1, Line.size() - 2);
      if (Name == QLatin1String("FixedFileInfo")) {
        Section = Fixed;
      } else if (Name == QLatin1String("VarFileInfo")) {
        Section = Var;
      } else if (Name.startsWith(QLatin1String("StringFileInfo\\")) && Name.size() > 15) {
        Section = Strings;
        // Entering Strings adds a table first, so StringTables.back() is valid below; the prefix
        // with its backslash is 15 characters.
        StringTables.push_back({Name.mid(15), {}});
      } else {
        Fail();
      }
      continue;
    }
    // Only the first '=' separates: "Comments=a=b" stores "a=b". An index of 0 is an empty key, -1
    // a missing separator.
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    if (Eq <= 0 || Section == None) Fail();
    const QString Key = Line.left(Eq);
    const QString Value = Line.mid(Eq + 1);
    bool Ok = false;
    // Ok stays false for an unknown key in the fixed section, so a misspelt name fails the parse
    // instead of being ignored.
    switch (Section) {
      case Fixed:
        if (Key == QLatin1String("FileVersion"))
          Ok = ParseVersion(Value, FixedInfo.FileVersionMS, FixedInfo.FileVersionLS);
        else if (Key == QLatin1String("ProductVersion"))
          Ok = ParseVersion(Value, FixedInfo.ProductVersionMS, FixedInfo.ProductVersionLS);
        else if (Key == QLatin1String("FileFlags"))
          Ok = ParseNumber(Value, 0xFFFFFFFFu, FixedInfo.FileFlags);
        else if (Key == QLatin1String("FileOS"))
          Ok = ParseNumber(Value, 0xFFFFFFFFu, FixedInfo.FileOS);
        else if (Key == QLatin1String("FileType"))
          Ok = ParseNumber(Value, 0xFFFFFFFFu, FixedInfo.FileType);
        break;
      case Strings:
        StringTables.back().Values.emplace_back(Key, Value);
        Ok = true;
        break;
      case Var: {
        const QStringList Pair = Value.split(QLatin1Char(','));
        std::uint32_t Language = 0;
        std::uint32_t CodePage = 0;
        // "0x0409,1252" becomes language 1033 and code page 1252; several Translation lines add up
        // in order.
        Ok = Key == QLatin1String("Translation") && Pair.size() == 2 && ParseNumber(Pair[0], 0xFFFF, Language) &&
             ParseNumber(Pair[1], 0xFFFF, CodePage);
        if (Ok) Translations.push_back({static_cast<std::uint16_t>(Language), static_cast<std::uint16_t>(CodePage)});
        break;
      }
      case None: break;
    }
    if (!Ok) Fail();
  }
}

bool FindProgramResource(int Type, int Id, QByteArray& Data) {
  if (Type == RT_VERSION && Id == VS_VERSION_INFO) {
    // The bytes are wrapped, not copied, which holds because the array lives as long as the
    // program.
    Data = QByteArray::fromRawData(DigestorVersionResource, static_cast<qsizetype>(DigestorVersionResourceSize));
    return true;
  }
  return false;
}

TVersionInfo::TVersionInfo() : FResource(std::make_unique<TVersionResource>()) {}

TVersionInfo::~TVersionInfo() = default;

void TVersionInfo::LoadFromResource(int Id) {
  QByteArray Data;
  if (!FindProgramResource(RT_VERSION, Id, Data)) throw EOSError(ResStr(sresourcenotfound).toStdString());
  LoadFromBytes(Data);
}

void TVersionInfo::LoadFromBytes(const QByteArray& Data) { FResource->Parse(Data); }

TProgramVersion GetProgramVersion() {
  TVersionInfo Info;
  Info.LoadFromResource();
  return Info.FixedInfo().FileVersion();
}

QString VersionTextOf(const TProgramVersion& Version) {
  QString Result = QString::number(Version.Major) + QLatin1Char('.') + QString::number(Version.Minor);
  // A non-zero build forces a zero release out as well, so the build stays in fourth place.
  if (Version.Release != 0 || Version.Build != 0) Result += QLatin1Char('.') + QString::number(Version.Release);
  if (Version.Build != 0) Result += QLatin1Char('.') + QString::number(Version.Build) + QLatin1String(" Beta");
  return Result;
}

QString VersionText() {
  // If loading throws, the static stays uninitialized and the next call tries again.
  static const QString Text = VersionTextOf(GetProgramVersion());
  return Text;
}

TDateTime ReleaseDate() { return EncodeDateTime(2020, 9, 3, 0, 0, 0, 0); }

QString ReleaseDateText() { return DateTimeToQDateTime(ReleaseDate()).toString(QStringLiteral("yyyy-MM-dd")); }
