// The desktop side of the common routines: opening a path or web address with its default
// program and the state of SHIFT and CTRL. Needs Qt Gui and Widgets.
#pragma once

#include "resource_strings.h"

#include <QString>
#include <QUrl>
#include <functional>

// The unit is the one the catalogues have always filed this text under.
DIGESTOR_RESOURCESTRING(sshellopenfileerror, "uFunctions", "Could not open the following path:");

// Asks the desktop to open Path (a file, a folder or a web address) with the default
// program of its kind. A path that is neither an existing file or folder nor an address
// with a scheme fails at once. On failure a warning box says "Could not open the following
// path:", an empty line and Path, and the result is false. Never raises.
bool ShellOpen(const QString& path);
// Asks the desktop to open Url and says whether it accepted, without a word to the user:
// for callers that have another way to show the target.
bool DesktopOpen(const QUrl& url);
// What ShellOpen hands to the desktop; for an existing path a file: address.
QUrl ShellOpenTarget(const QString& path);

// Replaces the desktop's opener (tests); an empty handler brings QDesktopServices back.
using ShellOpenHandler = std::function<bool(const QUrl&)>;
void SetShellOpenHandler(ShellOpenHandler handler);

// The key state of the event being processed, not the live state of the keyboard.
bool IsShiftDown();
bool IsCtrlDown();
