#include "ini_file.h"

#include "streams.h"

namespace {

// ASCII letters folded; everything else as it is, so that no other character can stand
// in for a letter of a name.
QString Fold(const QString& Name) {
  QString Result = Name;
  for (QChar& C : Result)
    if (C.unicode() >= u'A' && C.unicode() <= u'Z') C = QChar(static_cast<char16_t>(C.unicode() + 32));
  return Result;
}

bool IsBlank(QChar C) { return C.unicode() <= u' '; }

QString Trim(const QString& Text) {
  qsizetype First = 0;
  qsizetype Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return Text.mid(First, Last - First);
}

QString OneLine(const QString& Value) {
  QString Result = Value;
  for (QChar& C : Result)
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n')) C = QLatin1Char(' ');
  return Result;
}

}  // namespace

void IniFile::Clear() {
  sections_.clear();
  index_.clear();
}

IniFile::TSection& IniFile::SectionFor(const QString& Name) {
  const QString Key = Fold(Name);
  auto It = index_.constFind(Key);
  if (It != index_.constEnd()) return sections_[*It];
  index_.insert(Key, sections_.size());
  sections_.push_back({Name, {}, {}});
  return sections_.back();
}

void IniFile::Parse(const QByteArray& Content) {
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
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    if (Eq < 0 || Current == nullptr) continue;
    const QString Key = Trim(Line.left(Eq));
    if (Key.isEmpty()) continue;
    const QString Folded = Fold(Key);
    if (Current->Index.contains(Folded)) continue;
    Current->Index.insert(Folded, Current->Entries.size());
    Current->Entries.push_back({Key, Trim(Line.mid(Eq + 1))});
  }
}

void IniFile::LoadFromStream(Stream& Stream) { Parse(QByteArray::fromStdString(Stream.ReadAll())); }

QByteArray IniFile::ToBytes() const {
  QString Text;
  for (std::size_t S = 0; S < sections_.size(); ++S) {
    if (S > 0) Text += QLatin1String("\r\n");
    Text += QLatin1Char('[') + sections_[S].Name + QLatin1String("]\r\n");
    for (const TEntry& E : sections_[S].Entries) Text += E.Key + QLatin1Char('=') + E.Value + QLatin1String("\r\n");
  }
  return Text.toUtf8();
}

void IniFile::SaveToStream(Stream& Stream) const {
  const QByteArray Bytes = ToBytes();
  Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

const IniFile::TEntry* IniFile::Find(const QString& Section, const QString& Key) const {
  auto S = index_.constFind(Fold(Section));
  if (S == index_.constEnd()) return nullptr;
  const TSection& Sec = sections_[*S];
  auto E = Sec.Index.constFind(Fold(Key));
  return E == Sec.Index.constEnd() ? nullptr : &Sec.Entries[*E];
}

bool IniFile::SectionExists(const QString& Section) const { return index_.contains(Fold(Section)); }

bool IniFile::ValueExists(const QString& Section, const QString& Key) const { return Find(Section, Key) != nullptr; }

QString IniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
  const TEntry* E = Find(Section, Key);
  return E ? E->Value : Default;
}

bool IniFile::ReadBool(const QString& Section, const QString& Key, bool Default) const {
  const QString Value = ReadString(Section, Key, QString());
  return Value.isEmpty() ? Default : Value[0] == QLatin1Char('1');
}

void IniFile::WriteString(const QString& Section, const QString& Key, const QString& Value) {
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

void IniFile::WriteBool(const QString& Section, const QString& Key, bool Value) {
  WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}
