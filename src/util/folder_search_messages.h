// The folder search (folder_search.h) with the program's messages: the window's and the
// command line's side, which turn the errors into texts. Paths are the system's bytes.
#pragma once

#include "folder_search.h"

#include <functional>
#include <string>

class FolderSearchWithMessages {
 public:
  // Called on the searching thread with the folder's path and the reason in UTF-8 (the
  // system's "Permission denied", "File name too long", ..., or what a move left unsearched).
  using ErrorHandler = std::function<void(const std::string& folder, const std::string& reason)>;

  explicit FolderSearchWithMessages(const std::string& folder, ErrorHandler on_error = {});
  FolderSearchWithMessages(const FolderSearchWithMessages&) = delete;
  FolderSearchWithMessages& operator=(const FolderSearchWithMessages&) = delete;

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
