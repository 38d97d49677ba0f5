/*
 * Walks a folder tree depth first with its own stack of frames instead of recursion. Enter lists
 * one folder in full: its files go to files_, its sub-folder names into a new frame. Next hands
 * out files_ first, then enters the next sub-folder of the deepest frame, or pops that frame when
 * none is left. Frames higher up may lose their descriptors on the way down, and Reopen restores
 * one before Enter needs it as the parent.
 */
#include "folder_search.h"

#include "path_at.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Folders kept open on the way down; deeper ones are closed and reopened by their paths.
constexpr std::size_t kOpenFolderLimit = 32;

// Avoids a doubled slash: "/" and "a" give "/a", "x" and "a" give "x/a".
std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

enum class EntryKind { kFile, kFolder, kSkip };

// Relies on the type the listing supplied and asks the system only for an unknown type or a link,
// which spares a call for each plain entry.
EntryKind Classify(int folder, const char* name, unsigned char dirent_type) {
  unsigned char type = dirent_type;
  if (type == DT_UNKNOWN) {
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kFile;  // hashing says why
    // DT_FIFO stands for all the remaining types here, since the switch skips them alike.
    type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
  }
  switch (type) {
    case DT_DIR: return EntryKind::kFolder;
    case DT_REG: return EntryKind::kFile;
    case DT_LNK: {
      struct stat target {};
      // A dangling link is listed all the same: hashing it reports why it fails.
      if (::fstatat(folder, name, &target, 0) != 0) return EntryKind::kFile;
      return S_ISREG(target.st_mode) ? EntryKind::kFile : EntryKind::kSkip;
    }
    default: return EntryKind::kSkip;
  }
}

}  // namespace

FolderSearcher::FolderSearcher(const std::string& folder, ErrorHandler on_error) : on_error_(std::move(on_error)) {
  const PathAt at(folder);
  if (at.Folder() == -1) {
    Fail(folder, at.Error());
    return;
  }
  // The starting folder is listed at once, so the error handler may run before the constructor
  // returns. If it cannot be opened, the stack stays empty and the first Next returns false.
  Enter(at.Folder(), at.Name(), folder, true);
}

FolderSearcher::~FolderSearcher() {
  for (const Frame& f : stack_)
    if (f.handle >= 0) ::close(f.handle);
}

void FolderSearcher::Fail(const std::string& folder, int error) {
  ++failed_;
  if (on_error_) on_error_(FolderSearchError{folder, error, false, {}});
}

bool FolderSearcher::CloseFarthest() {
  // The deepest frame is the parent of what is opened next: it stays.
  for (std::size_t i = 0; i + 1 < stack_.size(); ++i)
    if (stack_[i].handle >= 0) {
      ::close(stack_[i].handle);
      stack_[i].handle = -1;
      return true;
    }
  return false;
}

bool FolderSearcher::Reopen(Frame& frame) {
  int handle = -1;
  for (;;) {
    const PathAt at(frame.path);
    handle = at.Error() != 0 ? -1 : ::openat(at.Folder(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = at.Error() != 0 ? at.Error() : errno;
    // A shortage of descriptors is retried as long as CloseFarthest can free one; another error
    // ends the loop at once. The frame being reopened is the deepest, which CloseFarthest leaves
    // alone.
    if (handle >= 0 || ((error != EMFILE && error != ENFILE) || !CloseFarthest())) {
      errno = error;
      break;
    }
  }
  struct stat st {};
  const bool same = handle >= 0 && ::fstat(handle, &st) == 0 && st.st_dev == frame.device && st.st_ino == frame.inode;
  if (same) {
    frame.handle = handle;
    return true;
  }
  const int error = errno;
  if (handle >= 0) ::close(handle);
  ++failed_;
  // Gone (ENOENT) or another folder in its place: either way it moved under the search.
  if (on_error_) {
    FolderSearchError report{frame.path, 0, false, {}};
    if (handle >= 0 || error == ENOENT) {
      report.moved = true;
      // With sub-folders a, b and c and next_sub at 1, b and c are reported; a was already taken.
      report.not_searched.assign(frame.sub_folders.begin() + static_cast<std::ptrdiff_t>(frame.next_sub),
                                 frame.sub_folders.end());
    } else {
      report.error = error;
    }
    on_error_(report);
  }
  // With the list empty, Next finds nothing left in this frame and pops it, so the failure is
  // reported once.
  frame.sub_folders.clear();
  frame.next_sub = 0;
  return false;
}

// A folder that cannot be opened leaves files_ empty and pushes no frame, so Next goes on with the
// parent's following sub-folder.
void FolderSearcher::Enter(int parent, const std::string& name, const std::string& path, bool follow) {
  files_.clear();
  next_file_ = 0;
  // A sub-folder is opened without following links: it was listed as a folder, and a
  // link put in its place since then is not followed.
  int handle = -1;
  for (;;) {
    handle = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (handle >= 0 || (errno != EMFILE && errno != ENFILE) || !CloseFarthest()) break;
  }
  if (handle < 0) {
    Fail(path, errno);
    return;
  }
  int listing = -1;
  for (;;) {
    // closedir also closes the descriptor given to fdopendir. Listing through a duplicate keeps
    // handle open as the parent for opening the sub-folders.
    listing = ::dup(handle);
    if (listing >= 0 || (errno != EMFILE && errno != ENFILE) || !CloseFarthest()) break;
  }
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!d) {
    // Saved first, because the closes below may overwrite errno.
    const int error = errno;
    if (listing >= 0) ::close(listing);
    ::close(handle);
    Fail(path, error);
    return;
  }
  Frame frame;
  frame.path = path;
  frame.handle = handle;
  struct stat st {};
  if (::fstat(handle, &st) == 0) {
    frame.device = st.st_dev;
    frame.inode = st.st_ino;
  }
  for (;;) {
    // readdir returns null both at the end and on an error, and only an errno cleared beforehand
    // tells them apart. After an error, what was listed so far is still searched.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      if (errno != 0) Fail(path, errno);
      break;
    }
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    switch (Classify(handle, n, e->d_type)) {
      case EntryKind::kFile: files_.push_back(JoinPath(path, n)); break;
      case EntryKind::kFolder: frame.sub_folders.emplace_back(n); break;
      case EntryKind::kSkip: break;
    }
  }
  ::closedir(d);
  stack_.push_back(std::move(frame));
  if (stack_.size() > kOpenFolderLimit) {
    // With 33 frames this is index 0, so the deepest 32 keep their descriptors. One push adds one
    // frame, so closing one is enough.
    Frame& far = stack_[stack_.size() - 1 - kOpenFolderLimit];
    if (far.handle >= 0) ::close(far.handle);
    far.handle = -1;
  }
}

bool FolderSearcher::Next(std::string& path) {
  for (;;) {
    if (next_file_ < files_.size()) {
      path = std::move(files_[next_file_++]);
      return true;
    }
    files_.clear();
    next_file_ = 0;
    if (stack_.empty()) return false;
    Frame& top = stack_.back();
    // A folder closed on the way down is needed again only for what is left in it.
    if (top.handle < 0 && top.next_sub < top.sub_folders.size()) Reopen(top);
    if (top.next_sub < top.sub_folders.size()) {
      // next_sub moves on before Enter, so a sub-folder that fails to open is not tried again.
      const std::string name = std::move(top.sub_folders[top.next_sub++]);
      const std::string sub = JoinPath(top.path, name);
      Enter(top.handle, name, sub, false);  // may reallocate stack_: top is not used afterwards
      continue;
    }
    if (top.handle >= 0) ::close(top.handle);
    stack_.pop_back();
  }
}

PathKind GetPathKind(const std::string& native, int* error) {
  struct stat st {};
  const PathAt at(native);
  // An empty path counts as ENOENT and so comes out as pkMissing, as does a dangling link, which
  // fstatat follows below.
  int failure = native.empty() ? ENOENT : at.Error();
  if (failure == 0 && ::fstatat(at.Folder(), at.Name(), &st, 0) != 0) failure = errno;
  if (error) *error = failure;
  if (failure == ENOENT) return PathKind::pkMissing;
  if (failure != 0) return PathKind::pkUnreachable;
  if (S_ISREG(st.st_mode)) return PathKind::pkFile;
  if (S_ISDIR(st.st_mode)) return PathKind::pkFolder;
  return PathKind::pkOther;
}
