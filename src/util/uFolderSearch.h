// Recursive search of a folder for the files to hash, one path at a time, so a caller
// can queue a huge tree in slices without stalling. In each folder the files directly
// inside it come first, in the order the file system lists them, then each sub-folder
// in listing order is searched the same way (depth first).
//
// Symbolic links to folders are not followed (a link cycle would never end); links to
// files are kept, since what gets hashed is their target. FIFOs, sockets and devices are
// skipped: reading them would block or never end. A folder that cannot be listed is
// skipped silently.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TFolderSearcher {
 public:
  explicit TFolderSearcher(const QString& Folder);
  // The next file found; false when the search is complete.
  bool Next(QString& Path);

 private:
  struct TFrame {
    QStringList SubFolders;
    qsizetype NextSub = 0;
  };
  void Enter(const QString& Folder);

  std::vector<TFrame> Stack;
  QStringList Files;
  qsizetype NextFile = 0;
};

enum class TPathKind { pkMissing, pkFile, pkFolder, pkOther };
// What Path names, following symbolic links.
TPathKind GetPathKind(const QString& Path);
