// The folder search (folder_search.h) for carried names (see uPathCodec.h): the window's
// and the command line's side, which turn the errors into the program's messages.
#pragma once

#include "folder_search.h"

#include <QString>
#include <functional>

class TFolderSearcher {
 public:
  // Called on the searching thread with the folder's path and the system's reason
  // ("Permission denied", "File name too long", ...).
  using TErrorHandler = std::function<void(const QString& Folder, const QString& Reason)>;

  explicit TFolderSearcher(const QString& Folder, TErrorHandler OnError = {});
  TFolderSearcher(const TFolderSearcher&) = delete;
  TFolderSearcher& operator=(const TFolderSearcher&) = delete;

  // The next file found; false when the search is complete.
  bool Next(QString& Path);
  // How many folders could not be listed (wholly or in part) so far.
  int FailedFolders() const { return search_.FailedFolders(); }

 private:
  FolderSearcher search_;
};

// "Cannot list folder "%s". %s": the message for an unlistable folder.
QString FolderErrorText(const QString& Folder, const QString& Reason);

// GetPathKind of folder_search.h for a carried name.
TPathKind GetPathKind(const QString& Path, int* Error = nullptr);
