// Which hash types have rows in the main window and which the save-log dialog offers: the
// ten classic types always, the newer ones only where the user chose them in the settings
// ("More algorithms") or where the log already holds their digests.
#pragma once

#include "hash_list.h"
#include "hash_types.h"

#include <QString>

// The types beyond the ten that the settings dialog offers as "More algorithms".
HashTypeSet MoreHashTypesOffered();

// The caption of a type's row in the main window, translated, which its box in the
// settings shows too: the ten keep their short captions ("RMD128"), a newer type shows
// its stored name ("SHA3-256"; its row name "SHA3_256" only names the controls).
QString HashRowCaption(HashType T);

// The newer types chosen in the settings, and any newer type checked in the stored
// selection (a settings file written by hand): a checked type always has its row.
HashTypeSet ChosenMoreHashTypes(HashTypeSet ChosenMore, HashTypeSet Checked);

// The rows of the main window: the ten and the chosen newer types.
HashTypeSet ShownHashTypes(HashTypeSet ChosenMore);

// The hash types a log holds digests of.
HashTypeSet HashTypesInLog(const HashFileList& Log);

// The save-log dialog's list: the rows shown, the types the log holds and the type chosen
// last time (kept, so that a choice is never silently replaced by "Auto").
HashTypeSet SaveLogHashTypes(HashTypeSet Shown, HashTypeSet InLog, HashType Chosen);
