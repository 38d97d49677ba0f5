#include "languages.h"

#include "po_file.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace {

QString WithDelimiter(const QString& Folder) {
  return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

QString FileNamePart(const QString& Path) { return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1); }

// The extension of the file-name part, with its dot; empty without one.
QString ExtractFileExt(const QString& Path) {
  const QString Name = FileNamePart(Path);
  const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
  return Dot < 0 ? QString() : Name.mid(Dot);
}

QString StripFileExt(const QString& Path) {
  const QString Ext = ExtractFileExt(Path);
  return Path.left(Path.size() - Ext.size());
}

bool IsControlOrSpace(QChar C) { return C.isSpace() || C.category() == QChar::Other_Control; }

QString TrimControls(const QString& S) {
  qsizetype B = 0, E = S.size();
  while (B < E && IsControlOrSpace(S[B])) ++B;
  while (E > B && IsControlOrSpace(S[E - 1])) --E;
  return S.mid(B, E - B);
}

// The plain files of Folder whose names end in Suffix (letter case ignored), by name.
QStringList FilesEndingWith(const QString& Folder, const QString& Suffix) {
  QStringList Result;
  const QDir Dir(Folder.isEmpty() ? QStringLiteral(".") : Folder);
  const QStringList Names =
      Dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);  // no FIFOs or devices
  for (const QString& Name : Names)
    if (Name.endsWith(Suffix, Qt::CaseInsensitive)) Result.append(WithDelimiter(Folder) + Name);
  return Result;
}

bool IsSpecialCode(const QString& Code) {
  return Code.compare(QLatin1String(AutomaticLanguageCode), Qt::CaseInsensitive) == 0 ||
         Code.compare(QLatin1String(DefaultLanguageCode), Qt::CaseInsensitive) == 0;
}

}  // namespace

TLanguages::~TLanguages() = default;

TLanguages& Languages() {
  static TLanguages L;
  return L;
}

void TLanguages::LoadLanguages(const QString& LanguagesFolder, const QString& FlagsFolder) {
  Items.clear();
  QStringList Files;
  FindLanguageFiles(LanguagesFolder, Files);
  for (const QString& File : Files) {
    LanguageInfo Info;
    if (!ReadLanguageInfo(File, Info)) continue;
    if (!Info.Country.isEmpty()) Info.FlagFileName = GetFlagFileName(FlagsFolder, Info.Country);
    Items.push_back(std::move(Info));
  }
  SortLanguages();
}

void TLanguages::SortLanguages() {
  if (Items.size() < 2) return;
  QCollator Collator;
  Collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(Items.begin(), Items.end(), [&Collator](const LanguageInfo& A, const LanguageInfo& B) {
    int C = Collator.compare(A.LanguageName, B.LanguageName);
    if (C == 0) C = Collator.compare(A.CountryName, B.CountryName);
    if (C == 0) C = Collator.compare(A.Code, B.Code);
    return C < 0;
  });
}

bool TLanguages::GetLanguageInfo(const QString& Code, LanguageInfo& Info) const {
  if (IsSpecialCode(Code)) return false;
  for (const LanguageInfo& I : Items) {
    if (I.Code.compare(Code, Qt::CaseInsensitive) == 0) {
      Info = I;
      return true;
    }
  }
  return false;
}

QString GetLanguageCaption(const LanguageInfo& Info) {
  if (Info.LanguageName.isEmpty()) return QLatin1Char('[') + Info.Code + QLatin1Char(']');
  if (Info.LanguageNameNative.isEmpty()) return Info.LanguageName;
  return Info.LanguageName + QLatin1String(" - ") + Info.LanguageNameNative;
}

bool ReadLanguageInfo(const QString& FileName, LanguageInfo& Info) {
  Info = LanguageInfo();
  Info.PoFileName = FileName;
  Info.Code = LanguageCodeFromFileName(FileName);
  if (Info.Code.isEmpty()) return false;
  QStringList Lines;
  if (!ReadPOHeader(FileName, Lines)) return false;
  const std::pair<const char*, QString LanguageInfo::*> Fields[] = {
      {"Language:", &LanguageInfo::Language},
      {"X-Language-Name:", &LanguageInfo::LanguageName},
      {"X-Language-Name-Native:", &LanguageInfo::LanguageNameNative},
      {"X-Country:", &LanguageInfo::Country},
      {"X-Country-Name:", &LanguageInfo::CountryName},
      {"X-Translators:", &LanguageInfo::Translators},
  };
  for (const QString& Line : Lines) {
    for (const auto& [Prefix, Field] : Fields) {
      const QLatin1String P(Prefix);
      if (Line.startsWith(P, Qt::CaseInsensitive)) {
        Info.*Field = TrimControls(Line.mid(P.size()));
        break;
      }
    }
  }
  return true;
}

bool ReadPOHeader(const QString& FileName, QStringList& Lines) {
  Lines.clear();
  QFile F(FileName);
  if (!F.open(QIODevice::ReadOnly) || F.size() > MaxPoFileSize) return false;
  return ReadPOHeaderFromData(F.read(MaxPoFileSize), Lines);
}

bool ReadPOHeaderFromData(const QByteArray& Data, QStringList& Lines) {
  Lines.clear();
  const QString Text = QString::fromUtf8(Data);
  enum { BeforeHeader, HeaderId, HeaderText } State = BeforeHeader;
  bool Result = false;
  qsizetype Pos = Text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  const qsizetype N = Text.size();
  while (Pos < N) {  // a line ends at CR, LF or CR LF
    qsizetype End = Pos;
    while (End < N && Text[End] != QLatin1Char('\r') && Text[End] != QLatin1Char('\n')) ++End;
    const QString Line = Text.mid(Pos, End - Pos);
    Pos = End;
    if (Pos < N && Text[Pos] == QLatin1Char('\r')) ++Pos;
    if (Pos < N && Text[Pos] == QLatin1Char('\n')) ++Pos;
    switch (State) {
      case BeforeHeader:
        if (Line.startsWith(QLatin1String("msgid \"\""))) State = HeaderId;
        break;
      case HeaderId:
        if (Line.startsWith(QLatin1String("msgstr \""))) {
          State = HeaderText;
          Result = true;
          Lines.append(UnescapePOString(Line.mid(8, Line.size() - 9)));
        }
        break;
      case HeaderText:
        if (!Line.startsWith(QLatin1Char('"'))) return Result;
        Lines.append(UnescapePOString(Line.mid(1, Line.size() - 2)));
        break;
    }
  }
  return Result;
}

QString UnescapePOString(const QString& Text) {
  QString Result;
  Result.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text[I];
    if (C != QLatin1Char('\\')) {
      Result += C;
      continue;
    }
    if (++I >= Text.size()) break;  // a backslash at the very end is dropped
    const QChar D = Text[I];
    if (D == QLatin1Char('n'))
      Result += QLatin1String("\r\n");
    else if (D == QLatin1Char('t'))
      Result += QLatin1Char('\t');
    else
      Result += D;  // \" \\ and any other character
  }
  return Result;
}

QString LanguageCodeFromFileName(const QString& FileName) {
  if (ExtractFileExt(FileName).compare(QLatin1String(".po"), Qt::CaseInsensitive) != 0) return QString();
  return ExtractFileExt(StripFileExt(FileName)).mid(1);
}

QString GetFlagFileName(const QString& FlagsFolder, const QString& Country) {
  QString Lower = Country;
  for (QChar& C : Lower)
    if (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) C = QChar(C.unicode() + ('a' - 'A'));
  return WithDelimiter(FlagsFolder) + Lower + QLatin1String(".png");
}

void FindLanguageFiles(const QString& Folder, QStringList& Files) {
  Files.append(FilesEndingWith(Folder, QStringLiteral(".po")));
}

bool FindLanguageFile(const QString& Folder, const QString& Code, QString& FileName) {
  const QStringList Found = FilesEndingWith(Folder, QLatin1Char('.') + Code + QLatin1String(".po"));
  FileName = Found.isEmpty() ? QString() : Found.first();
  return !Found.isEmpty();
}

QString ExtractLanguageBase(const QString& Code) {
  const qsizetype P = Code.indexOf(QLatin1Char('_'));
  return P < 0 ? QString() : Code.left(P);
}
