// Reaching a path on the system whatever its length: a path the kernel takes in one call
// is used as it is; a longer one (beyond PATH_MAX, as deep trees produce) is reached by
// opening its folders a stretch at a time, so the last call names only its last part
// relative to an open folder.
#pragma once

#include "path_at.h"

#include <QString>

// PathAt (path_at.h) for a carried name (see uPathCodec.h).
class TPathAt {
 public:
  explicit TPathAt(const QString& Path);
  TPathAt(const TPathAt&) = delete;
  TPathAt& operator=(const TPathAt&) = delete;

  int Folder() const { return at_.Folder(); }
  const char* Name() const { return at_.Name(); }
  int Error() const { return at_.Error(); }

 private:
  const PathAt at_;
};

// The absolute path of Path as the system resolves it: its folder through realpath (links
// and ".." as they lead on the disk, "link/.." included), its last part appended as
// given. When the folder cannot be resolved (gone, too deep), the text is made absolute
// and cleaned instead.
QString SystemAbsolutePath(const QString& Path);
