/*
 * Reads gettext PO text into a list of entries and answers translation lookups from it. Loading
 * cuts the bytes into lines and feeds them to a line-driven reader, which resolves escapes as it
 * gathers raw fields and checks UTF-8 only once an entry is complete. A fault discards what was
 * gathered for that entry, and reading goes on. Fuzzy and other unusable entries stay in the list,
 * but the two lookup maps, which hold positions in that list, are built afterwards over the usable
 * ones alone.
 */
#include "uPOFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cctype>

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\f' || C == '\v'; }

QByteArray TrimBlanks(const QByteArray& Line) {
  qsizetype B = 0, E = Line.size();
  while (B < E && IsBlank(Line[B])) ++B;
  while (E > B && IsBlank(Line[E - 1])) --E;
  return Line.mid(B, E - B);
}

// Strict UTF-8: a field holding anything else makes its entry unusable.
bool DecodeUtf8(const QByteArray& Bytes, QString& Text) {
  // Stateless: a sequence cut off at the end is an error, not the start of more input.
  QStringDecoder Decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  Text = Decoder.decode(Bytes);
  return !Decoder.hasError();
}

// Parses the quoted literal that Rest starts with; nothing but blanks may follow it.
bool ParseLiteral(const QByteArray& Rest, QByteArray& Text) {
  const QByteArray R = TrimBlanks(Rest);
  if (R.isEmpty() || R[0] != '"') return false;
  qsizetype I = 1;
  while (I < R.size() && R[I] != '"') I += R[I] == '\\' ? 2 : 1;
  if (I >= R.size()) return false;  // unterminated, e.g. a truncated file
  if (!TrimBlanks(R.mid(I + 1)).isEmpty()) return false;
  return UnescapePOLiteral(R.mid(1, I - 1), Text);
}

// The keyword at the start of Line, followed by a blank, a quote or "[": its length, or 0.
qsizetype KeywordLength(const QByteArray& Line, const char* Keyword) {
  const QByteArray K(Keyword);
  if (!Line.startsWith(K)) return 0;
  if (Line.size() == K.size()) return K.size();
  const char Next = Line[K.size()];
  // The check on the next byte keeps "msgid" from matching a "msgid_plural" line.
  return IsBlank(Next) || Next == '"' || Next == '[' ? K.size() : 0;
}

// The fields of the entry being read, as raw bytes.
struct TRawEntry {
  QByteArray Context, Id, IdPlural, Reference;
  std::vector<QByteArray> Strs;
  QStringList Flags;
  // The flags record that a keyword was seen, which an empty field can't show: the header has
  // msgid "", and an empty msgctxt differs from none.
  bool HasContext = false, HasId = false, HasStr = false, Broken = false;
};

class TEntryReader {
 public:
  explicit TEntryReader(std::vector<TPOEntry>& Out) : Entries(Out) {}

  void Line(const QByteArray& RawLine) {
    const QByteArray L = TrimBlanks(RawLine);
    // Before a msgid is seen, a blank line ends nothing, so flags, reference and context already
    // read still go to the entry that follows.
    if (L.isEmpty()) {
      if (Started()) Finish();
      return;
    }
    if (L[0] == '#') {
      if (Started()) Finish();
      Current = nullptr;
      if (L.startsWith("#,")) {
        for (const QByteArray& F : L.mid(2).split(',')) {
          const QByteArray Flag = TrimBlanks(F);
          if (!Flag.isEmpty()) Raw.Flags.append(QString::fromLatin1(Flag));
        }
      } else if (L.startsWith("#:") && Raw.Reference.isEmpty()) {
        // Just the first reference counts: "#: a.cpp:10 b.cpp:20" gives "a.cpp:10".
        const QByteArray Refs = TrimBlanks(L.mid(2));
        qsizetype End = 0;
        while (End < Refs.size() && !IsBlank(Refs[End])) ++End;
        Raw.Reference = Refs.left(End);
      }
      return;  // "#~" (obsolete entries) and all other comments are skipped
    }
    if (L[0] == '"') {
      QByteArray Text;
      if (Current == nullptr || !ParseLiteral(L, Text)) return Break();
      Current->append(Text);
      return;
    }
    if (qsizetype N = KeywordLength(L, "msgctxt")) {
      if (Started()) Finish();
      Raw.HasContext = true;
      Start(Raw.Context, L.mid(N));
    } else if ((N = KeywordLength(L, "msgid_plural"))) {
      if (!Raw.HasId || Raw.HasStr) Raw.Broken = true;
      Start(Raw.IdPlural, L.mid(N));
    } else if ((N = KeywordLength(L, "msgid"))) {
      // After a msgctxt alone nothing is finished, so its context stays with this msgid.
      if (Started()) Finish();
      Raw.HasId = true;
      Start(Raw.Id, L.mid(N));
    } else if ((N = KeywordLength(L, "msgstr"))) {
      if (!Raw.HasId) Raw.Broken = true;
      Raw.HasStr = true;
      QByteArray Rest = L.mid(N);
      qsizetype Index = 0;
      if (!Rest.isEmpty() && Rest[0] == '[') {
        // One or two digits: "msgstr[-1]" or a huge index is a broken entry.
        const qsizetype Close = Rest.indexOf(']');
        // Close is the position of the bracket, so "[0]" gives 2 and "[12]" gives 3; "[]" gives 1
        // and a missing bracket -1.
        if (Close < 2 || Close > 3) return Break();
        Index = 0;
        for (qsizetype I = 1; I < Close; ++I) {
          if (Rest[I] < '0' || Rest[I] > '9') return Break();
          Index = Index * 10 + (Rest[I] - '0');
        }
        Rest = Rest.mid(Close + 1);
      }
      while (static_cast<qsizetype>(Raw.Strs.size()) <= Index) Raw.Strs.emplace_back();
      // Growing Strs can move the strings Current points into. Start sets Current anew or clears
      // it, so the old pointer is never used. Skipped indexes stay as empty strings.
      Start(Raw.Strs[static_cast<size_t>(Index)], Rest);
    } else {
      Break();  // text that belongs to no keyword
    }
  }

  // Stores the entry if it has both msgid and msgstr and no fault, then resets for the next one.
  // Current must be cleared too, since it points into Raw.
  void Finish() {
    if (Raw.HasId && Raw.HasStr && !Raw.Broken) Emit();
    Raw = TRawEntry();
    Current = nullptr;
  }

 private:
  // A msgid, a msgstr or a fault has been seen: the next entry's first line ends this one.
  bool Started() const { return Raw.HasId || Raw.HasStr || Raw.Broken; }

  // Broken stays set until the next blank line, comment, msgctxt or msgid calls Finish. With
  // Current cleared, continuation lines in between change no field.
  void Break() {
    Raw.Broken = true;
    Current = nullptr;
  }

  void Start(QByteArray& Field, const QByteArray& Rest) {
    QByteArray Text;
    if (!ParseLiteral(Rest, Text)) return Break();
    Field = Text;
    Current = &Field;
  }

  void Emit() {
    TPOEntry E;
    QString Ref;
    bool Ok = DecodeUtf8(Raw.Context, E.Context) && DecodeUtf8(Raw.Id, E.Original) &&
              DecodeUtf8(Raw.IdPlural, E.OriginalPlural) && DecodeUtf8(Raw.Reference, Ref);
    for (const QByteArray& S : Raw.Strs) {
      QString T;
      Ok = Ok && DecodeUtf8(S, T);
      E.Translations.append(T);
    }
    if (!Ok) return;
    // A msgctxt wins even when empty; the entry then has no identifier and is found by its
    // original text alone.
    E.Identifier = Raw.HasContext ? E.Context : Ref;
    E.Flags = Raw.Flags;
    for (const QString& F : E.Flags) {
      E.Fuzzy = E.Fuzzy || F.compare(QLatin1String("fuzzy"), Qt::CaseInsensitive) == 0;
      E.BadFormat = E.BadFormat || F.compare(QLatin1String("badformat"), Qt::CaseInsensitive) == 0;
    }
    Entries.push_back(std::move(E));
  }

  std::vector<TPOEntry>& Entries;
  TRawEntry Raw;
  QByteArray* Current = nullptr;  // the field a continuation line extends
};

}  // namespace

bool TPOEntry::Usable() const { return !Original.isEmpty() && !Fuzzy && !BadFormat && !Translation().isEmpty(); }

// Works on bytes, so an escaped UTF-8 sequence such as \xC3\xA9 is joined before decoding. Fails
// only on a lone backslash at the end. Text must not be the same object as Escaped, because it is
// cleared first.
bool UnescapePOLiteral(const QByteArray& Escaped, QByteArray& Text) {
  Text.clear();
  Text.reserve(Escaped.size());
  const qsizetype N = Escaped.size();
  for (qsizetype I = 0; I < N; ++I) {
    const char C = Escaped[I];
    if (C != '\\') {
      Text.append(C);
      continue;
    }
    if (++I >= N) return false;
    const char D = Escaped[I];
    switch (D) {
      case 'n': Text.append('\n'); break;
      case 't': Text.append('\t'); break;
      case 'r': Text.append('\r'); break;
      case 'a': Text.append('\a'); break;
      case 'b': Text.append('\b'); break;
      case 'f': Text.append('\f'); break;
      case 'v': Text.append('\v'); break;
      case 'x': {
        int Value = 0, Digits = 0;
        // Takes at most two digits: \x41B becomes "A" (4 * 16 + 1 = 65) followed by a plain "B".
        while (Digits < 2 && I + 1 < N && std::isxdigit(static_cast<unsigned char>(Escaped[I + 1]))) {
          const char H = Escaped[++I];
          Value = Value * 16 + (H <= '9' ? H - '0' : (H | 0x20) - 'a' + 10);
          ++Digits;
        }
        if (Digits == 0)
          Text.append('x');
        else
          Text.append(static_cast<char>(Value));
        break;
      }
      default:
        if (D >= '0' && D <= '7') {
          int Value = D - '0';
          for (int Digits = 1; Digits < 3 && I + 1 < N && Escaped[I + 1] >= '0' && Escaped[I + 1] <= '7'; ++Digits)
            Value = Value * 8 + (Escaped[++I] - '0');
          // Three octal digits can exceed a byte: \101 is 65, but \777 is 511 and is cut to 255.
          Text.append(static_cast<char>(Value & 0xFF));
        } else {
          Text.append(D);  // \" \\ \' \? and anything unknown: the character itself
        }
    }
  }
  return true;
}

bool TPOFile::LoadFromFile(const QString& FileName) {
  // Clearing first means a failed load leaves no entries of the previous file.
  Clear();
  QFile F(FileName);
  if (!F.open(QIODevice::ReadOnly)) return false;
  if (F.size() > MaxPoFileSize) return false;
  // The one extra byte tells a file of exactly the limit from a longer one.
  const QByteArray Data = F.read(MaxPoFileSize + 1);
  if (Data.size() > MaxPoFileSize) return false;  // grew while we looked, or not a plain file
  LoadFromData(Data);
  return true;
}

void TPOFile::LoadFromData(const QByteArray& Data) {
  Clear();
  TEntryReader Reader(FEntries);
  qsizetype Pos = Data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const qsizetype N = Data.size();
  while (Pos < N) {
    qsizetype End = Pos;
    while (End < N && Data[End] != '\n' && Data[End] != '\r') ++End;
    Reader.Line(Data.mid(Pos, End - Pos));
    Pos = End + 1;
    // Otherwise the LF would count as a blank line and end the entry between its msgid and msgstr.
    if (End + 1 < N && Data[End] == '\r' && Data[End + 1] == '\n') ++Pos;  // CR LF is one line end
  }
  // The last entry has no following line to end it, and it must be in the list before the index is
  // built.
  Reader.Finish();
  BuildIndex();
}

void TPOFile::Clear() {
  FEntries.clear();
  FByIdentifier.clear();
  FByOriginal.clear();
  FUsable = 0;
}

// Expects empty maps and a zero count, as Clear leaves them. Of duplicates the first wins: with
// the same original at 3 and 7, the map keeps 3. Identifiers ignore case, originals don't.
void TPOFile::BuildIndex() {
  for (qsizetype I = 0; I < static_cast<qsizetype>(FEntries.size()); ++I) {
    const TPOEntry& E = FEntries[static_cast<size_t>(I)];
    if (!E.Usable()) continue;
    ++FUsable;
    if (!E.Identifier.isEmpty() && !FByIdentifier.contains(E.Identifier.toLower()))
      FByIdentifier.insert(E.Identifier.toLower(), I);
    if (!FByOriginal.contains(E.Original)) FByOriginal.insert(E.Original, I);
  }
}

bool TPOFile::FindTranslation(const QString& Identifier, const QString& OriginalValue, QString& Translation) const {
  // A match by identifier is taken without comparing OriginalValue; the original text is tried
  // only when that finds nothing. Translation is left untouched on failure.
  qsizetype Index = Identifier.isEmpty() ? -1 : FByIdentifier.value(Identifier.toLower(), -1);
  if (Index < 0) Index = FByOriginal.value(OriginalValue, -1);
  if (Index < 0) return false;
  Translation = FEntries[static_cast<size_t>(Index)].Translation();
  return true;
}

QString TPOFile::Translate(const QString& Identifier, const QString& OriginalValue) const {
  QString T;
  return FindTranslation(Identifier, OriginalValue, T) ? T : OriginalValue;
}

QString TPOFile::Header() const {
  // Searches the list itself, because an entry with an empty original is never usable and so never
  // indexed.
  for (const TPOEntry& E : FEntries)
    if (E.Original.isEmpty() && E.Context.isEmpty()) return E.Translation();
  return QString();
}
