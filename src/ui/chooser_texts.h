// The titles and filters of the program's file choosers, as translatable texts, and the
// file-name patterns of the checksum files the common tools write.
#pragma once

#include "resource_strings.h"

#include <QString>

DIGESTOR_RESOURCESTRING(schooseraddfiles, "uChooserTexts", "Add files");
DIGESTOR_RESOURCESTRING(schooseraddfolders, "uChooserTexts", "Add folders");
DIGESTOR_RESOURCESTRING(schoosersavelog, "uChooserTexts", "Save log as");
DIGESTOR_RESOURCESTRING(schooserverify, "uChooserTexts", "Verify checksum file");
DIGESTOR_RESOURCESTRING(sfilterallfiles, "uChooserTexts", "All files");
DIGESTOR_RESOURCESTRING(sfilterchecksumfiles, "uChooserTexts", "Checksum files");
DIGESTOR_RESOURCESTRING(sfiltersfvfiles, "uChooserTexts", "Simple file verification");
DIGESTOR_RESOURCESTRING(sfiltersumfiles, "uChooserTexts", "Sum files");

void RegisterChooserStrings();

// "*.md5;*.sha1;..." : the sum files of md5sum, sha1sum, sha256sum and sha512sum.
QString SumFilePatterns();
// The filter of the Add Files chooser: every file, checksum files.
QString AddFilesFilter();
// The filter of the Verify Checksum File chooser: every kind of checksum file the reader
// knows by its name first, then every file.
QString VerifyFilter();
// The filter of the save-log chooser: every file, checksum files, SFV files, sum files.
QString SaveLogFilter();
// Positions of the SFV and sum pairs in SaveLogFilter().
inline constexpr int kSaveLogFilterSfv = 2;
inline constexpr int kSaveLogFilterSum = 3;
