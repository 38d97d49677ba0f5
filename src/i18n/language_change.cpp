/*
 * Composes the restart message for a chosen language and records its code, so that the new
 * language is stored now and the message gives its caption and translators.
 */
#include "language_change.h"

namespace {

bool IsBlankOrBreak(QChar c) { return c.isSpace() || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

QString TrimBoth(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlankOrBreak(s[b])) ++b;
  while (e > b && IsBlankOrBreak(s[e - 1])) --e;
  return s.mid(b, e - b);
}

}  // namespace

QString LanguageChangeMessage(const QString& code, const LanguageList& catalogue) {
  const QLatin1String line_break("\r\n"), separator(": ");
  QString text = QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application.\r\n");
  LanguageInfo info;
  if (catalogue.GetLanguageInfo(code, info)) {
    // The text already ends in CR LF, so this leading break makes an empty line before "Language";
    // for a code the catalogue does not know, TrimBoth removes that last CR LF instead.
    text += line_break + QLatin1String("Language") + separator + GetLanguageCaption(info);
    if (!info.translators.isEmpty()) text += line_break + QLatin1String("Translators") + separator + info.translators;
  }
  return TrimBoth(text);
}

bool ChangeLanguageSetting(const QString& code, QString& stored_code, QString& message, const LanguageList& catalogue) {
  message.clear();
  if (code == stored_code) return false;
  stored_code = code;
  message = LanguageChangeMessage(code, catalogue);
  return true;
}
