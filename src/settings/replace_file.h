// Writing a whole file so that it is either the old one or the complete new one: the
// content goes into a fresh temporary file beside the target, is flushed to the disk and
// then renamed over the target. A failure on the way leaves the old file as it was and
// removes the temporary one.
#pragma once

#include <QByteArray>
#include <QString>

// False on any failure (nothing is raised). An existing target keeps its permissions; a
// new one gets the usual ones (0666 less the umask). A symbolic link as target stays a
// link: the file it points to is replaced.
bool ReplaceFileContent(const QString& path, const QByteArray& content);
