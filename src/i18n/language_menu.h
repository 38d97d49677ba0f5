// The main menu's "Language" item: "Original (English)", and when the catalogue holds
// languages "Autodetect", a separator and one entry per language with its flag; then a
// separator and "How to translate?". These captions, like the language names from the PO
// headers, are never translated. Choosing an entry only reports its code through
// OnLanguageChange: the interface changes at the next start.
#pragma once

#include "languages.h"
#include "resource_strings.h"

#include <QIcon>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// The menu's own items, translated like every other text; the way back to the original
// language keeps its English name, so that whoever cannot read the language in use finds it.
DIGESTOR_RESOURCESTRING(slanguageautodetect, "uLanguageMenu", "Autodetect");
DIGESTOR_RESOURCESTRING(slanguagehowtotranslate, "uLanguageMenu", "How to translate?");
void RegisterLanguageMenuStrings();

// Appends the entries to Menu; called once, after LoadLanguages.
void BuildLanguageMenu(QMenu* menu, LanguageList& catalogue = Languages());
// One entry: its data (tag) is the index at which Code is appended to MenuCodes; the
// entry of the requested language (Catalogue.LanguageCode) is checked and shows no flag.
QAction* AddLanguageMenuItem(QMenu* menu, const QString& code, const QString& caption, const QString& flag_file_name,
                             LanguageList& catalogue = Languages());
// Calls OnLanguageChange with the entry's code; check marks stay as they are.
void LanguageMenuItemClick(QAction* sender, LanguageList& catalogue = Languages());
// The flag picture, decoded in the format its extension names; an empty icon when the
// file is missing or cannot be decoded.
QIcon LoadMenuFlag(const QString& flag_file_name);

// The main window's language-menu hook point in one call: sets the two handlers, loads
// the catalogue from <AppFolder>Languages and <AppFolder>Languages/Flags and fills Menu.
void SetUpLanguageMenu(QMenu* menu, const QString& app_folder, std::function<void(const QString&)> on_language_change,
                       std::function<void(QObject*)> on_how_to_translate, LanguageList& catalogue = Languages());

// The main window's handler for a chosen language: when Code differs from StoredCode
// (the LanguageCode setting, kept by reference) it stores Code and shows the restart
// message in an information box (ShowMessage, so tests see it through its hook).
std::function<void(const QString&)> LanguageChangeHandler(QString& stored_code, QWidget* parent = nullptr,
                                                          const LanguageList& catalogue = Languages());
