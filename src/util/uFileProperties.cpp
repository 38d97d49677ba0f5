#include "uFileProperties.h"

#include "uNativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

namespace {

TDateTime ToLocal(const statx_timestamp& T) {
  return FileTimeToDateTime(UnixTimeToFileTime(T.tv_sec, T.tv_nsec), true);
}

}  // namespace

bool GetFileProperties(const QString& Path, TFileProperties& Properties, int* Error) {
  const TPathAt At(Path);
  const auto Fail = [Error](int Code) {
    if (Error) *Error = Code;
    return false;
  };
  if (Path.isEmpty()) return Fail(ENOENT);
  if (At.Folder() == -1) return Fail(At.Error());
  const unsigned Mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  struct statx Link {};
  if (statx(At.Folder(), At.Name(), AT_SYMLINK_NOFOLLOW, Mask, &Link) != 0) return Fail(errno);
  struct statx Target = Link;
  const bool IsLink = S_ISLNK(Link.stx_mode);
  if (IsLink && statx(At.Folder(), At.Name(), 0, Mask, &Target) != 0) return Fail(errno);

  TFileProperties P;
  P.Size = static_cast<std::int64_t>(Target.stx_size);
  if (Target.stx_mask & STATX_BTIME) P.Created = ToLocal(Target.stx_btime);
  P.Modified = ToLocal(Target.stx_mtime);
  if (!(Target.stx_mode & S_IWUSR)) P.Attributes |= faReadOnly;
  if (Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1Char('.'))) P.Attributes |= faHidden;
  if (S_ISDIR(Target.stx_mode)) P.Attributes |= faDirectory;
  if (IsLink) P.Attributes |= faSymLink;
  P.Mode = Target.stx_mode;
  P.Valid = true;
  Properties = P;
  if (Error) *Error = 0;
  return true;
}
