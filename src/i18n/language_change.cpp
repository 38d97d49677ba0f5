#include "language_change.h"

namespace {

bool IsBlankOrBreak(QChar C) { return C.isSpace() || C == QLatin1Char('\r') || C == QLatin1Char('\n'); }

QString TrimBoth(const QString& S) {
  qsizetype B = 0, E = S.size();
  while (B < E && IsBlankOrBreak(S[B])) ++B;
  while (E > B && IsBlankOrBreak(S[E - 1])) --E;
  return S.mid(B, E - B);
}

}  // namespace

QString LanguageChangeMessage(const QString& Code, const TLanguages& Catalogue) {
  const QLatin1String LineBreak("\r\n"), Separator(": ");
  QString Text = QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application.\r\n");
  LanguageInfo Info;
  if (Catalogue.GetLanguageInfo(Code, Info)) {
    Text += LineBreak + QLatin1String("Language") + Separator + GetLanguageCaption(Info);
    if (!Info.Translators.isEmpty()) Text += LineBreak + QLatin1String("Translators") + Separator + Info.Translators;
  }
  return TrimBoth(Text);
}

bool ChangeLanguageSetting(const QString& Code, QString& StoredCode, QString& Message, const TLanguages& Catalogue) {
  Message.clear();
  if (Code == StoredCode) return false;
  StoredCode = Code;
  Message = LanguageChangeMessage(Code, Catalogue);
  return true;
}
