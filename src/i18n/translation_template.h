// The translation template (Languages/digestor.pot): every registered resource string and
// every window text the program has asked for, one PO entry each, written the way the
// program reads its PO files: the identifier as a "#:" reference and as msgctxt.
// The window texts are known once every window has been created, so the program builds
// the template after creating its windows (digestor --write-pot FILE).
#pragma once

#include "resource_strings.h"

#include <QString>
#include <vector>

// The template of the program's current registrations.
QString BuildTranslationTemplate();
QString BuildTranslationTemplate(const std::vector<const ResourceText*>& strings,
                                 const std::vector<WindowTextEntry>& window_texts);
// Writes BuildTranslationTemplate() to FileName (UTF-8, no byte-order mark); false on failure.
bool WriteTranslationTemplate(const QString& file_name);

// A text as the inside of a PO string literal.
QString EscapePOString(const QString& text);
// The identifier of a resource string in the PO files: "fMain.sstatusfinished".
QString ResourceStringIdentifier(const ResourceText& s);
