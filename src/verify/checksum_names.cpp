/*
 * Finds a listed file's path and explains a failed read. ChecksumFileFolder gives a folder that
 * ResolveListedName can put before a name; DescribeListedFileFailure probes a path again after a
 * failure, to give the system's reason where there is one.
 */
#include "checksum_names.h"

#include "folder_search.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

std::string ChecksumFileFolder(std::string_view checksum_file_path) {
  if (checksum_file_path == "-") return {};
  const std::size_t slash = checksum_file_path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // For "/a.md5" the slash is at 0, and an empty result would mean the current folder.
  return slash == 0 ? std::string("/") : std::string(checksum_file_path.substr(0, slash));
}

std::string ResolveListedName(std::string_view name, std::string_view folder) {
  if (name.starts_with('/')) return std::string(name);
  // Slashes after "./" go too: ".//etc/x" with an empty folder would otherwise become the absolute
  // "/etc/x".
  while (name.starts_with("./")) {
    name.remove_prefix(2);
    while (name.starts_with('/')) name.remove_prefix(1);
  }
  if (name.empty()) name = ".";
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

ListedFileFailure DescribeListedFileFailure(const std::string& path, std::string_view worker_text) {
  int error = 0;
  switch (GetPathKind(path, &error)) {
    case PathKind::pkMissing: return {true, SystemReason(ENOENT)};
    case PathKind::pkUnreachable: return {false, SystemReason(error)};
    case PathKind::pkFolder: return {false, SystemReason(EISDIR)};
    default: break;
  }
  // O_NONBLOCK: a FIFO without writer must not hang the probe.
  const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // The file can vanish after its kind was looked up; ENOENT here still counts as missing.
  if (handle < 0) return {errno == ENOENT, SystemReason(errno)};
  ::close(handle);
  // It opens: reading failed, or it is no regular file. The worker's message says which.
  return {false, std::string(worker_text)};
}
