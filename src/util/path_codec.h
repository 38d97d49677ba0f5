// File names are bytes on this platform; the program carries them in QStrings. The codec
// decodes a native name as UTF-8 and keeps every byte that is not part of valid UTF-8 as
// a lone surrogate U+DC80 + byte, so that encoding the string again gives back exactly
// the bytes the system gave. Every place where a name meets the system (arguments, folder
// listings, opening files, writing names into files) goes through these routines; Qt's
// own conversions would turn those bytes into U+FFFD and lose the name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

class QUrl;

// The name the system gave, as the program carries it.
QString PathFromNative(const QByteArray& native);
QString PathFromNative(const char* native);
// The core carries names and texts as these bytes (std::string); the window converts at
// its border with these two.
QString PathFromNative(std::string_view native);
std::string PathToNativeString(const QString& path);
// The bytes to hand to the system (or to write into a file) for a carried name. A lone
// surrogate that is not an escaped byte cannot come from the system; it becomes U+FFFD.
QByteArray PathToNative(const QString& path);
// The name as a window shows it: every escaped byte as U+FFFD.
QString PathForDisplay(const QString& path);
// True when the name holds escaped bytes (it is not valid UTF-8 on the disk).
bool PathHasEscapedBytes(const QString& path);

// The path of a local file's URL (a drop, a file chooser), its percent-encoded bytes
// decoded as a name; empty for anything but a local file.
QString PathFromFileUrl(const QUrl& url);

// The program's arguments after its own name, decoded as names. Remembered from main()
// after the application object has taken its own options out of argv; until then the
// application's (lossy) decoding is used.
void RememberNativeArguments(int argc, char** argv);
QStringList NativeArguments();
