// The start-up choice of the interface language and reading direction.
#include "languages.h"
#include "translation_kit.h"

namespace {
bool SameCode(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }
}  // namespace

void TLanguages::SelectLanguage(const QString& Folder, const QString& Language, const QString& BiDi) {
  ReleaseTranslation();  // a second run in one process (tests) starts from English
  LanguageCode = Language.isEmpty() ? QString::fromLatin1(AutomaticLanguageCode) : Language;
  BiDiCode = BiDi.isEmpty() ? QString::fromLatin1(AutoBiDiCode) : BiDi;
  Qt::LayoutDirection LanguageDir = Qt::LeftToRight;

  if (SameCode(LanguageCode, DefaultLanguageCode)) {
    // the interface stays in English
  } else if (SameCode(LanguageCode, AutomaticLanguageCode)) {
    QString Detected, Fallback;
    if (GetAutoLanguage(Detected, Fallback)) {
      ApplyLanguage(Folder, Detected, Fallback);
      LanguageDir = LanguageDirection(Detected);
    }
  } else {
    ApplyLanguage(Folder, LanguageCode, ExtractLanguageBase(LanguageCode));
    LanguageDir = LanguageDirection(LanguageCode);
  }

  if (SameCode(BiDiCode, AutoBiDiCode))
    ReadingDirection = LanguageDir;
  else if (SameCode(BiDiCode, LTRBiDiCode))
    ReadingDirection = Qt::LeftToRight;
  else if (SameCode(BiDiCode, RTLBiDiCode))
    ReadingDirection = Qt::RightToLeft;
  else
    ReadingDirection = ApplicationReadingDirection();
  // Set even when unchanged: an explicit direction keeps Qt from guessing one from its
  // own catalogue when the translators announce the language change.
  SetApplicationReadingDirection(ReadingDirection);
}

bool TLanguages::GetAutoLanguage(QString& Language, QString& Fallback) const {
  const bool Result = DetectLanguage(Language, Fallback);
  if (Result && Fallback.isEmpty()) Fallback = ExtractLanguageBase(Language);
  return Result;
}

bool TLanguages::ApplyLanguage(const QString& Folder, const QString& Code, const QString& Fallback) {
  QString File;
  // With an empty fallback the second search looks for "*..po", which no language file is.
  const bool Found = FindLanguageFile(Folder, Code, File) || FindLanguageFile(Folder, Fallback, File);
  if (Found) UseTranslation(File);
  TranslateLibraryTexts(Folder, Code, Fallback);
  return Found;
}
