// The folder search (folder_search.h) with the program's messages: the window's and the
// command line's side, which turn the errors into texts. Paths are the system's bytes.
#pragma once

#include "folder_search.h"

#include <functional>
#include <string>

class TFolderSearcher {
 public:
  // Called on the searching thread with the folder's path and the reason in UTF-8 (the
  // system's "Permission denied", "File name too long", ..., or what a move left unsearched).
  using TErrorHandler = std::function<void(const std::string& folder, const std::string& reason)>;

  explicit TFolderSearcher(const std::string& folder, TErrorHandler on_error = {});
  TFolderSearcher(const TFolderSearcher&) = delete;
  TFolderSearcher& operator=(const TFolderSearcher&) = delete;

  // The next file found; false when the search is complete.
  bool Next(std::string& path) { return search_.Next(path); }
  // How many folders could not be listed (wholly or in part) so far.
  int FailedFolders() const { return search_.FailedFolders(); }

 private:
  FolderSearcher search_;
};

// "Cannot list folder "%s". %s": the message for an unlistable folder, naming it as
// NameForDisplay shows it.
std::string FolderErrorText(const std::string& folder, const std::string& reason);

// GetPathKind(const std::string&, int*) is the one of folder_search.h.
