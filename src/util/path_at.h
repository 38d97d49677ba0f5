// Reaching a path on the system whatever its length: a path the kernel takes in one call
// is used as it is; a longer one (beyond PATH_MAX, as deep trees produce) is reached by
// opening its folders a stretch at a time, so the last call names only its last part
// relative to an open folder. Paths are the system's bytes.
#pragma once

#include <string>

class PathAt {
 public:
  explicit PathAt(const std::string& native);
  ~PathAt();
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;

  // The folder to pass to the *at calls (AT_FDCWD for a short path) and the name in it;
  // when the folders on the way could not be opened, Error holds the errno and Folder is -1.
  int Folder() const { return folder_; }
  const char* Name() const { return name_.c_str(); }
  int Error() const { return error_; }

 private:
  std::string name_;
  int folder_;
  int error_ = 0;
};

// The system's text for an errno value ("Permission denied", "File name too long", ...),
// in the encoding of the locale.
std::string SystemErrorMessage(int error);
