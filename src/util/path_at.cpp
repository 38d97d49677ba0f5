#include "path_at.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

PathAt::PathAt(const std::string& native) : folder_(AT_FDCWD) {
  const std::size_t slash = native.rfind('/');
  if (native.size() < PATH_MAX || slash == std::string::npos) {
    name_ = native;
    return;
  }
  // The folder part, opened in stretches that each stay below PATH_MAX and end at a "/".
  const std::string folder_part = slash == 0 ? std::string("/") : native.substr(0, slash);
  name_ = native.substr(slash + 1);
  std::size_t at = 0;
  int current = AT_FDCWD;
  while (at < folder_part.size()) {
    std::size_t end = folder_part.size();
    if (end - at >= PATH_MAX) {
      end = folder_part.rfind('/', at + PATH_MAX - 1);
      // A single part too long: the call says so.
      if (end == std::string::npos || end <= at) end = folder_part.find('/', at + 1);
      if (end == std::string::npos) end = folder_part.size();
    }
    const std::string stretch = end == at ? std::string("/") : folder_part.substr(at, end - at);
    const int next = ::openat(current, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    if (current != AT_FDCWD) ::close(current);
    if (next < 0) {
      folder_ = -1;
      error_ = error;
      return;
    }
    current = next;
    at = end;
    while (at < folder_part.size() && folder_part[at] == '/') ++at;
  }
  folder_ = current;
}

PathAt::~PathAt() {
  if (folder_ >= 0) ::close(folder_);
}

std::string SystemErrorMessage(int error) {
  char buffer[256];
  // The GNU strerror_r: the text may be a static one instead of the buffer.
  return ::strerror_r(error, buffer, sizeof buffer);
}
