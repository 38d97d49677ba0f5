// Where the Help menu finds what it opens: the manual that ships with the program, and
// whether a web address of the program is a real one or still a placeholder.
#pragma once

#include <QString>
#include <QStringList>

// Where the manual (index.html) belongs for the program in AppFolder: the documentation
// folder of an installed copy, or beside the program in a build folder (data_folder.h).
QString ManualPath(const QString& app_folder);
// The manual when it is there; empty when it is not (an install without documentation).
QString FindManual(const QString& app_folder);
// False for an empty address and for one on a host reserved for examples (RFC 2606:
// "example", "invalid", "test", "localhost" and "example.com/.net/.org"), which no
// command may open.
bool IsUsableAddress(const QString& address);
