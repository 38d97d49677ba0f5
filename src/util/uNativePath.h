// Reaching a path on the system whatever its length: a path the kernel takes in one call
// is used as it is; a longer one (beyond PATH_MAX, as deep trees produce) is reached by
// opening its folders a stretch at a time, so the last call names only its last part
// relative to an open folder.
#pragma once

#include <QString>

class TPathAt {
 public:
  explicit TPathAt(const QString& Path);
  ~TPathAt();
  TPathAt(const TPathAt&) = delete;
  TPathAt& operator=(const TPathAt&) = delete;

  // The folder to pass to the *at calls (AT_FDCWD for a short path) and the name in it;
  // when the folders on the way could not be opened, Error holds the errno and Folder is -1.
  int Folder() const { return FFolder; }
  const char* Name() const { return FName.constData(); }
  int Error() const { return FError; }

 private:
  QByteArray FName;
  int FFolder;
  int FError = 0;
};

// The absolute path of Path as the system resolves it: its folder through realpath (links
// and ".." as they lead on the disk, "link/.." included), its last part appended as
// given. When the folder cannot be resolved (gone, too deep), the text is made absolute
// and cleaned instead.
QString SystemAbsolutePath(const QString& Path);
