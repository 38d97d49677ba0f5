// The symbols that go with the verdict words wherever a verdict is shown, so that no
// verdict depends on its colour: ✓ OK, ✗ FAILED, ? MISSING, ! UNREADABLE, and ✓ / ✗
// for a comparison. The symbols are only shown: the saved log and the texts copied to
// the clipboard keep their words alone.
#pragma once

#include "checksum_check.h"
#include "resource_strings.h"

#include <QString>

// The verdict words keep the unit of the log viewer, where they were first shown.
DIGESTOR_RESOURCESTRING(sverdictok, "uLogModel", "OK");
DIGESTOR_RESOURCESTRING(sverdictfailed, "uLogModel", "FAILED");
DIGESTOR_RESOURCESTRING(sverdictmissing, "uLogModel", "MISSING");
DIGESTOR_RESOURCESTRING(sverdictunreadable, "uLogModel", "UNREADABLE");
DIGESTOR_RESOURCESTRING(scomparematch, "uVerdictMarks", "Match");
DIGESTOR_RESOURCESTRING(scomparemismatch, "uVerdictMarks", "No match");

void RegisterVerdictMarkStrings();

// The word for a verdict, as the export and the messages write it; empty for cvPending.
QString VerdictText(CheckVerdict verdict);
// "✓", "✗", "?" or "!"; empty for cvPending.
QString VerdictSymbol(CheckVerdict verdict);
// The symbol, a space and the word ("✗ FAILED"); empty for cvPending.
QString ShownVerdict(CheckVerdict verdict);
// "✓ Match" or "✗ No match", for the pictures of the compare and result windows.
QString ShownComparison(bool match);

// The verdict a message reports, from its text without the time stamp: the lines of a
// verification that begin as the "FAILED: ", "MISSING: " and "UNREADABLE: " messages do;
// cvPending for every other message.
CheckVerdict MessageVerdict(const QString& text);
