/*
 * Holds INI text as sections and entries in the order they were first added, next to indexes that
 * map folded names to positions in those lists. Parse fills the structure from bytes and ToBytes
 * turns it back into text, so layout and spelling follow the lists while lookups go through the
 * indexes. Readers share Find and fall back to the caller's default, and writers create what is
 * missing. Lines that are neither a header nor an entry are not kept, so loading and saving drops
 * them.
 */
#include "uIniFile.h"

#include "uStreams.h"

namespace {

// ASCII letters folded; everything else as it is, so that no other character can stand
// in for a letter of a name.
QString Fold(const QString& Name) {
  QString Result = Name;
  for (QChar& C : Result)
    if (C.unicode() >= u'A' && C.unicode() <= u'Z') C = QChar(static_cast<char16_t>(C.unicode() + 32));
  return Result;
}

// Every code up to U+0020 counts as blank, so tabs and other control characters are trimmed as
// well.
bool IsBlank(QChar C) { return C.unicode() <= u' '; }

// First and Last bound a half-open range; for an all-blank text they meet and the result is empty.
QString Trim(const QString& Text) {
  qsizetype First = 0;
  qsizetype Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return Text.mid(First, Last - First);
}

// A line break inside a value would end its entry when read back, so each CR and LF becomes a
// space: "a\r\nb" gets two.
QString OneLine(const QString& Value) {
  QString Result = Value;
  for (QChar& C : Result)
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n')) C = QLatin1Char(' ');
  return Result;
}

}  // namespace

void TIniFile::Clear() {
  FSections.clear();
  FIndex.clear();
}

// The size taken before the push is the new section's position. Use the returned reference before
// the next call, which may add a section; Parse replaces its pointer at each header.
TIniFile::TSection& TIniFile::SectionFor(const QString& Name) {
  const QString Key = Fold(Name);
  auto It = FIndex.constFind(Key);
  if (It != FIndex.constEnd()) return FSections[*It];
  FIndex.insert(Key, FSections.size());
  FSections.push_back({Name, {}, {}});
  return FSections.back();
}

void TIniFile::Parse(const QByteArray& Content) {
  Clear();
  QByteArray Bytes = Content;
  if (Bytes.startsWith("\xEF\xBB\xBF")) Bytes.remove(0, 3);
  const QString Text = QString::fromUtf8(Bytes);
  TSection* Current = nullptr;
  qsizetype LineStart = 0;
  while (LineStart <= Text.size()) {
    qsizetype LineEnd = LineStart;
    while (LineEnd < Text.size() && Text[LineEnd] != QLatin1Char('\r') && Text[LineEnd] != QLatin1Char('\n')) ++LineEnd;
    const QString Line = Trim(Text.mid(LineStart, LineEnd - LineStart));
    // CR LF is one line end.
    LineStart = LineEnd + 1;
    if (LineEnd + 1 < Text.size() && Text[LineEnd] == QLatin1Char('\r') && Text[LineEnd + 1] == QLatin1Char('\n'))
      ++LineStart;

    if (Line.size() >= 2 && Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']'))) {
      Current = &SectionFor(Trim(Line.mid(1, Line.size() - 2)));
      continue;
    }
    // Only the first equals sign separates: "a=b=c" gives key "a" and value "b=c". Entries ahead
    // of the first header belong to no section and are skipped.
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    if (Eq < 0 || Current == nullptr) continue;
    const QString Key = Trim(Line.left(Eq));
    if (Key.isEmpty()) continue;
    const QString Folded = Fold(Key);
    // The first of several equal keys wins, also across repeated headers of one section, since
    // SectionFor returns the same section again.
    if (Current->Index.contains(Folded)) continue;
    Current->Index.insert(Folded, Current->Entries.size());
    Current->Entries.push_back({Key, Trim(Line.mid(Eq + 1))});
  }
}

void TIniFile::LoadFromStream(TStream& Stream) { Parse(QByteArray::fromStdString(Stream.ReadAll())); }

QByteArray TIniFile::ToBytes() const {
  QString Text;
  for (std::size_t S = 0; S < FSections.size(); ++S) {
    if (S > 0) Text += QLatin1String("\r\n");
    Text += QLatin1Char('[') + FSections[S].Name + QLatin1String("]\r\n");
    for (const TEntry& E : FSections[S].Entries) Text += E.Key + QLatin1Char('=') + E.Value + QLatin1String("\r\n");
  }
  return Text.toUtf8();
}

void TIniFile::SaveToStream(TStream& Stream) const {
  const QByteArray Bytes = ToBytes();
  Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

const TIniFile::TEntry* TIniFile::Find(const QString& Section, const QString& Key) const {
  auto S = FIndex.constFind(Fold(Section));
  if (S == FIndex.constEnd()) return nullptr;
  const TSection& Sec = FSections[*S];
  auto E = Sec.Index.constFind(Fold(Key));
  return E == Sec.Index.constEnd() ? nullptr : &Sec.Entries[*E];
}

bool TIniFile::SectionExists(const QString& Section) const { return FIndex.contains(Fold(Section)); }

bool TIniFile::ValueExists(const QString& Section, const QString& Key) const { return Find(Section, Key) != nullptr; }

QString TIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
  const TEntry* E = Find(Section, Key);
  return E ? E->Value : Default;
}

// Only the first character decides: "10" is true and "true" is false. An empty value counts as a
// missing one.
bool TIniFile::ReadBool(const QString& Section, const QString& Key, bool Default) const {
  const QString Value = ReadString(Section, Key, QString());
  return Value.isEmpty() ? Default : Value[0] == QLatin1Char('1');
}

// An existing entry keeps its position and the spelling of its key; only the value changes.
void TIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value) {
  TSection& Sec = SectionFor(Section);
  const QString Folded = Fold(Key);
  auto It = Sec.Index.constFind(Folded);
  if (It != Sec.Index.constEnd()) {
    Sec.Entries[*It].Value = OneLine(Value);
    return;
  }
  Sec.Index.insert(Folded, Sec.Entries.size());
  Sec.Entries.push_back({Key, OneLine(Value)});
}

void TIniFile::WriteBool(const QString& Section, const QString& Key, bool Value) {
  WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}
