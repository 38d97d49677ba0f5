// Recursive search of a folder for the files to hash, one path at a time, so a caller
// can queue a huge tree in slices without stalling. In each folder the files directly
// inside it come first, in the order the file system lists them, then each sub-folder
// in listing order is searched the same way (depth first).
//
// Symbolic links to folders are not followed (a link cycle would never end); links to
// files are kept, since what gets hashed is their target. FIFOs, sockets and devices are
// skipped: reading them would block or never end (named on their own they are read). Each
// sub-folder is opened relative to its open parent, so trees deeper than PATH_MAX are
// searched as well. A folder that cannot be listed is reported to the error handler with
// the system's reason.
//
// Only the deepest folders stay open; one closed on the way down is opened again by its
// path when the search comes back to it with sub-folders left, and must be the folder it
// left (device and inode): a tree moved under the search is reported with the folders
// whose sub-folders could not be searched, never searched in the wrong place. When
// descriptors run short, more of the folders left behind are closed.
#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TFolderSearcher {
 public:
  // Called on the searching thread with the folder's path and the system's reason
  // ("Permission denied", "File name too long", ...).
  using TErrorHandler = std::function<void(const QString& Folder, const QString& Reason)>;

  explicit TFolderSearcher(const QString& Folder, TErrorHandler OnError = {});
  ~TFolderSearcher();
  TFolderSearcher(const TFolderSearcher&) = delete;
  TFolderSearcher& operator=(const TFolderSearcher&) = delete;

  // The next file found; false when the search is complete.
  bool Next(QString& Path);
  // How many folders could not be listed (wholly or in part) so far.
  int FailedFolders() const { return FFailed; }

 private:
  struct TFrame {
    QString Path;
    int Handle = -1;  // -1 while closed to save descriptors; reopened by its path
    dev_t Device = 0;
    ino_t Inode = 0;
    std::vector<QByteArray> SubFolders;
    size_t NextSub = 0;
  };
  void Enter(int Parent, const QByteArray& Name, const QString& Path, bool Follow);
  void Fail(const QString& Folder, int Error);
  // Opens a closed frame again; false (reported, its sub-folders dropped) when its path
  // no longer leads to the folder it was.
  bool Reopen(TFrame& Frame);
  // Closes the open folder farthest from the deepest one; false when none is left to close.
  bool CloseFarthest();

  TErrorHandler FOnError;
  std::vector<TFrame> Stack;
  QStringList Files;
  qsizetype NextFile = 0;
  int FFailed = 0;
};

// "Cannot list folder "%s". %s": the message for an unlistable folder.
QString FolderErrorText(const QString& Folder, const QString& Reason);

enum class TPathKind { pkMissing, pkFile, pkFolder, pkOther, pkUnreachable };
// What Path names, following symbolic links. pkMissing when nothing is there (ENOENT);
// pkUnreachable when the system refused to say (a link loop, a name too long, no
// permission on the way): opening it reports the reason. Error, when given, gets the errno.
TPathKind GetPathKind(const QString& Path, int* Error = nullptr);
