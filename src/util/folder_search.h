// Recursive search of a folder for the files to hash, one path at a time, so a caller
// can queue a huge tree in slices without stalling. Paths are the system's bytes. In each
// folder the files directly inside it come first, in the order the file system lists
// them, then each sub-folder in listing order is searched the same way (depth first).
//
// Symbolic links to folders are not followed (a link cycle would never end); links to
// files are kept, since what gets hashed is their target. FIFOs, sockets and devices are
// skipped: reading them would block or never end (named on their own they are read). Each
// sub-folder is opened relative to its open parent, so trees deeper than PATH_MAX are
// searched as well. A folder that cannot be listed is reported to the error handler with
// the system's errno.
//
// Only the deepest folders stay open; one closed on the way down is opened again by its
// path when the search comes back to it with sub-folders left, and must be the folder it
// left (device and inode): a tree moved under the search is reported with the sub-folders
// that could not be searched, never searched in the wrong place. When descriptors run
// short, more of the folders left behind are closed.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Why a folder could not be searched (wholly or in part).
struct FolderSearchError {
  std::string folder;
  int error = 0;  // the errno; 0 when the folder moved under the search
  // The folder moved under the search (it is gone or another is in its place): the names
  // of its sub-folders that were not searched, in listing order.
  bool moved = false;
  std::vector<std::string> not_searched;
};

class FolderSearcher {
 public:
  // Called on the searching thread.
  using ErrorHandler = std::function<void(const FolderSearchError& error)>;

  explicit FolderSearcher(const std::string& folder, ErrorHandler on_error = {});
  ~FolderSearcher();
  FolderSearcher(const FolderSearcher&) = delete;
  FolderSearcher& operator=(const FolderSearcher&) = delete;

  // The next file found; false when the search is complete.
  bool Next(std::string& path);
  // How many folders could not be listed (wholly or in part) so far.
  int FailedFolders() const { return failed_; }

 private:
  struct Frame {
    std::string path;
    int handle = -1;  // -1 while closed to save descriptors; reopened by its path
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> sub_folders;
    std::size_t next_sub = 0;
  };
  void Enter(int parent, const std::string& name, const std::string& path, bool follow);
  void Fail(const std::string& folder, int error);
  // Opens a closed frame again; false (reported, its sub-folders dropped) when its path
  // no longer leads to the folder it was.
  bool Reopen(Frame& frame);
  // Closes the open folder farthest from the deepest one; false when none is left to close.
  bool CloseFarthest();

  ErrorHandler on_error_;
  std::vector<Frame> stack_;
  std::vector<std::string> files_;
  std::size_t next_file_ = 0;
  int failed_ = 0;
};

enum class PathKind { pkMissing, pkFile, pkFolder, pkOther, pkUnreachable };
// What the path names, following symbolic links. pkMissing when nothing is there (ENOENT);
// pkUnreachable when the system refused to say (a link loop, a name too long, no
// permission on the way): opening it reports the reason. Error, when given, gets the errno.
PathKind GetPathKind(const std::string& native, int* error = nullptr);
