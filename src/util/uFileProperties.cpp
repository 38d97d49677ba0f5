#include "uFileProperties.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

TDateTime ToLocal(const statx_timestamp& T) {
  return FileTimeToDateTime(UnixTimeToFileTime(T.tv_sec, T.tv_nsec), true);
}

}  // namespace

bool GetFileProperties(const QString& Path, TFileProperties& Properties) {
  const QByteArray Native = Path.toLocal8Bit();
  if (Native.isEmpty()) return false;
  const unsigned Mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  struct statx Link {};
  if (statx(AT_FDCWD, Native.constData(), AT_SYMLINK_NOFOLLOW, Mask, &Link) != 0) return false;
  struct statx Target = Link;
  const bool IsLink = S_ISLNK(Link.stx_mode);
  if (IsLink && statx(AT_FDCWD, Native.constData(), 0, Mask, &Target) != 0) return false;

  TFileProperties P;
  P.Size = static_cast<std::int64_t>(Target.stx_size);
  if (Target.stx_mask & STATX_BTIME) P.Created = ToLocal(Target.stx_btime);
  P.Modified = ToLocal(Target.stx_mtime);
  if (!(Target.stx_mode & S_IWUSR)) P.Attributes |= faReadOnly;
  if (QFileInfo(Path).fileName().startsWith(QLatin1Char('.'))) P.Attributes |= faHidden;
  if (S_ISDIR(Target.stx_mode)) P.Attributes |= faDirectory;
  if (IsLink) P.Attributes |= faSymLink;
  P.Mode = Target.stx_mode;
  P.Valid = true;
  Properties = P;
  return true;
}
