// The one translation point of the program: every user-visible text that is not a
// window caption is a resource string, read at the moment of use through ResStr().
// The localization layer replaces the current values at start-up.
//
// The strings themselves, their registry and the placeholders are those of the core
// (resource_text.h); this is the window's side, in QStrings, with its translation table.
#pragma once

#include "resource_text.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// Current value of a resource string (its translation, or the English text).
QString ResStr(const ResourceText& s);

// Translation table: keyed by identifier, unit-qualified ("udigestor.snotsupportedhashtype").
// Set once at start-up, before any worker thread runs; read from any thread afterwards.
QString ResourceStringKey(const ResourceText& s);
// The core's Translated() answers from the same table from the first entry on.
void SetResourceTranslation(const QString& key, const QString& text);
void ClearResourceTranslations();

// When on, a resource string or window text that the table does not hold is asked of the
// translators installed on the application (QCoreApplication::translate, context = unit or
// window class, disambiguation = "<context>.<identifier>"). The localization layer turns
// it on when it installs the program's translator.
void SetInstalledTranslatorLookup(bool on);

// Window texts (captions, hints, texts of controls) go through the same table, keyed by
// the window class, the control and the property: "TFormMain.ActionAddFiles.Caption".
// The first call registers the identifier with its English text, so that the list of
// every window text is known once the windows have been created.
QString WindowText(const char* identifier, const char* english);
struct WindowTextEntry {
  QString identifier;  // as written, e.g. "TFormMain.ActionAddFiles.Caption"
  QString english;
};
std::vector<WindowTextEntry> RegisteredWindowTexts();

// Substitutes the placeholders %s and %d of Pattern, left to right, by Args.
// "%%" is a literal percent sign. A placeholder without an argument becomes empty
// and surplus arguments are dropped. Never uses printf: Pattern may be a translation.
QString FormatText(const QString& pattern, std::initializer_list<QString> args);
// Number of %s / %d placeholders in Pattern, in order ("sd" for "%s ... %d").
QString PlaceholderSignature(const QString& pattern);
