// What the main window does when a language is chosen in the language menu: the choice
// is only recorded and takes effect at the next start, which a message says. Its texts
// are fixed English texts, never translated (the user may not read the current language).
#pragma once

#include "languages.h"

#include <QString>

// "You have selected a different language." and "Please restart the application.", then
// the lines "Language: <caption>" and "Translators: <names>" when the catalogue knows the
// language (the second only when its header names translators); trimmed at both ends.
QString LanguageChangeMessage(const QString& code, const LanguageList& catalogue = Languages());

// When Code differs from StoredCode (exact comparison), StoredCode takes it, Message gets
// the restart message and the result is true; otherwise nothing changes and the result is
// false. The main window passes Settings.LanguageCode and shows Message in an
// information box when the result is true.
bool ChangeLanguageSetting(const QString& code, QString& stored_code, QString& message,
                           const LanguageList& catalogue = Languages());
