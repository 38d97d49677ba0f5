/*
 * Makes paths absolute in two ways: by asking the system through realpath, or by working on the
 * text alone. SystemAbsolutePath tries the first on the folder, so a named last part need not
 * exist and is not followed if it is a link. When that fails it falls back on CleanPath, with the
 * current folder put before a relative path.
 */
#include "native_path.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and on; any other error
// gives an empty string.
std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string CleanPath(const std::string& path) {
  if (path.empty()) return {};
  const bool absolute = path.front() == '/';
  std::vector<std::string_view> parts;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." that was kept cannot be taken away by the next: "../../a" stays as it is, while
      // "a/../b" becomes "b".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      if (absolute) continue;  // above the root is the root
    }
    parts.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  return result.empty() ? "." : result;
}

std::string SystemAbsolutePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A last part of "", "." or ".." is resolved with its folder.
  const bool whole = name.empty() || name == "." || name == "..";
  const std::string folder = whole                        ? path
                             : slash == std::string::npos ? std::string(".")
                             : slash == 0                 ? std::string("/")
                                                          : path.substr(0, slash);
  if (whole) name.clear();
  // Files of one folder come one after the other: its resolution serves them all.
  thread_local bool cached = false;
  // Kept per thread, so no lock is needed; a failed resolution is not stored and is tried again.
  thread_local std::string cached_folder, cached_result;
  std::string resolved;
  if (cached && folder == cached_folder) {
    resolved = cached_result;
  } else if (char* real = ::realpath(folder.c_str(), nullptr)) {
    resolved = real;
    std::free(real);
    cached = true;
    cached_folder = folder;
    cached_result = resolved;
  } else {
    return CleanPath(!path.empty() && path.front() == '/' ? path : CurrentFolder() + '/' + path);
  }
  if (name.empty()) return resolved;
  // Only the root ends in a slash here, and "/" with "a" must give "/a", not "//a".
  return resolved.back() == '/' ? resolved + name : resolved + '/' + name;
}
