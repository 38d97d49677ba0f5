// What a screen reader learns of the main window's two drawn widgets, which Qt would take
// for empty panes: the progress bar is a progress bar with its percentage, and the status
// bar a status bar whose value is the text of its panels.
#pragma once

// Makes Qt ask this program for the two widgets' accessible interfaces; once is enough,
// more calls do nothing.
void InstallAccessibleWidgets();
