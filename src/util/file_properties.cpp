/*
 * Asks statx about the entry itself and, when that is a symbolic link, a second time about what it
 * points to. Size, times and mode come from the second answer; the link bit comes from the first.
 * Everything is gathered in a local that is copied out at the end, so a failure on the way leaves
 * the caller's properties as they were.
 */
#include "file_properties.h"

#include "path_at.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

namespace {

bool ToLocal(const statx_timestamp& t, DateTime& value, int* error) {
  return SplitFileTime(UnixTimeToFileTime(t.tv_sec, t.tv_nsec), true, value, error);
}

}  // namespace

bool GetFileProperties(const std::string& native, FileProperties& properties, int* error) {
  const auto fail = [error](int code) {
    if (error) *error = code;
    return false;
  };
  if (native.empty()) return fail(ENOENT);
  const PathAt at(native);
  if (at.Folder() == -1) return fail(at.Error());
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  struct statx link {};
  if (statx(at.Folder(), at.Name(), AT_SYMLINK_NOFOLLOW, mask, &link) != 0) return fail(errno);
  struct statx target = link;
  const bool is_link = S_ISLNK(link.stx_mode);
  if (is_link && statx(at.Folder(), at.Name(), 0, mask, &target) != 0) return fail(errno);

  FileProperties p;
  p.size = static_cast<std::int64_t>(target.stx_size);
  if ((target.stx_mask & STATX_BTIME) && !ToLocal(target.stx_btime, p.created, error)) return false;
  if (!ToLocal(target.stx_mtime, p.modified, error)) return false;
  if (!(target.stx_mode & S_IWUSR)) p.attributes |= faReadOnly;
  const std::size_t slash = native.rfind('/');
  // For "a/.b" the name starts at 2, for a bare ".b" at 0. A path ending in a slash has an empty
  // name here and gets no hidden bit.
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (name < native.size() && native[name] == '.') p.attributes |= faHidden;
  if (S_ISDIR(target.stx_mode)) p.attributes |= faDirectory;
  if (is_link) p.attributes |= faSymLink;
  p.mode = target.stx_mode;
  p.valid = true;
  properties = p;
  if (error) *error = 0;
  return true;
}
