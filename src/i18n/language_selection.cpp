// The start-up choice of the interface language and reading direction.
#include "languages.h"
#include "translation_kit.h"

namespace {
bool SameCode(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

void LanguageList::SelectLanguage(const QString& folder, const QString& language, const QString& bi_di) {
  ReleaseTranslation();  // a second run in one process (tests) starts from English
  language_code = language.isEmpty() ? QString::fromLatin1(kAutomaticLanguageCode) : language;
  bi_di_code = bi_di.isEmpty() ? QString::fromLatin1(kAutoBiDiCode) : bi_di;
  Qt::LayoutDirection language_dir = Qt::LeftToRight;

  if (SameCode(language_code, kDefaultLanguageCode)) {
    // the interface stays in English
  } else if (SameCode(language_code, kAutomaticLanguageCode)) {
    QString detected, fallback;
    if (GetAutoLanguage(detected, fallback)) {
      ApplyLanguage(folder, detected, fallback);
      language_dir = LanguageDirection(detected);
    }
  } else {
    ApplyLanguage(folder, language_code, ExtractLanguageBase(language_code));
    language_dir = LanguageDirection(language_code);
  }

  if (SameCode(bi_di_code, kAutoBiDiCode))
    reading_direction = language_dir;
  else if (SameCode(bi_di_code, kLtrBiDiCode))
    reading_direction = Qt::LeftToRight;
  else if (SameCode(bi_di_code, kRtlBiDiCode))
    reading_direction = Qt::RightToLeft;
  else
    reading_direction = ApplicationReadingDirection();
  // Set even when unchanged: an explicit direction keeps Qt from guessing one from its
  // own catalogue when the translators announce the language change.
  SetApplicationReadingDirection(reading_direction);
}

bool LanguageList::GetAutoLanguage(QString& language, QString& fallback) const {
  const bool result = DetectLanguage(language, fallback);
  if (result && fallback.isEmpty()) fallback = ExtractLanguageBase(language);
  return result;
}

bool LanguageList::ApplyLanguage(const QString& folder, const QString& code, const QString& fallback) {
  QString file;
  // With an empty fallback the second search looks for "*..po", which no language file is.
  const bool found = FindLanguageFile(folder, code, file) || FindLanguageFile(folder, fallback, file);
  if (found) UseTranslation(file);
  TranslateLibraryTexts(folder, code, fallback);
  return found;
}
