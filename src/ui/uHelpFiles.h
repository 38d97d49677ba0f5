// Where the Help menu finds what it opens: the manual that ships with the program, and
// whether a web address of the program is a real one or still a placeholder.
#pragma once

#include <QString>
#include <QStringList>

// The places the manual (index.html) may be, best first: beside the program (a build
// folder), then the documentation folder of an installed copy ("bin/../share/doc/...").
QStringList ManualCandidates(const QString& AppFolder);
// The first candidate that exists; empty when the manual is nowhere.
QString FindManual(const QString& AppFolder);
// False for an empty address and for one on a host reserved for examples (RFC 2606:
// "example", "invalid", "test", "localhost" and "example.com/.net/.org"), which no
// command may open.
bool IsUsableAddress(const QString& Address);
