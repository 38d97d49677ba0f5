#include "uFolderSearch.h"

#include "uNativePath.h"
#include "uPathCodec.h"
#include "uResourceStrings.h"
#include "uStreams.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

DIGESTOR_RESOURCESTRING(scannotlistfolder, "uFolderSearch", "Cannot list folder \"%s\". %s");
DIGESTOR_RESOURCESTRING(sfoldermoved, "uFolderSearch", "It was moved while it was searched; not searched in it: %s");

namespace {
const bool Registered = (RegisterResourceStrings({&scannotlistfolder, &sfoldermoved}), true);

// Folders kept open on the way down; deeper ones are closed and reopened through "..".
constexpr size_t OpenFolderLimit = 32;

QString JoinPath(const QString& Folder, const QString& Name) {
  return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

enum class TEntryKind { File, Folder, Skip };

TEntryKind Classify(int Folder, const char* Name, unsigned char DirentType) {
  unsigned char Type = DirentType;
  if (Type == DT_UNKNOWN) {
    struct stat St {};
    if (::fstatat(Folder, Name, &St, AT_SYMLINK_NOFOLLOW) != 0) return TEntryKind::File;  // hashing says why
    Type = S_ISDIR(St.st_mode) ? DT_DIR : S_ISREG(St.st_mode) ? DT_REG : S_ISLNK(St.st_mode) ? DT_LNK : DT_FIFO;
  }
  switch (Type) {
    case DT_DIR: return TEntryKind::Folder;
    case DT_REG: return TEntryKind::File;
    case DT_LNK: {
      struct stat Target {};
      // A dangling link is listed all the same: hashing it reports why it fails.
      if (::fstatat(Folder, Name, &Target, 0) != 0) return TEntryKind::File;
      return S_ISREG(Target.st_mode) ? TEntryKind::File : TEntryKind::Skip;
    }
    default: return TEntryKind::Skip;
  }
}

}  // namespace

QString FolderErrorText(const QString& Folder, const QString& Reason) {
  return FormatText(ResStr(scannotlistfolder), {PathForDisplay(Folder), Reason});
}

TFolderSearcher::TFolderSearcher(const QString& Folder, TErrorHandler OnError) : FOnError(std::move(OnError)) {
  const TPathAt At(Folder);
  if (At.Folder() == -1) {
    Fail(Folder, At.Error());
    return;
  }
  Enter(At.Folder(), QByteArray(At.Name()), Folder, true);
}

TFolderSearcher::~TFolderSearcher() {
  for (const TFrame& F : Stack)
    if (F.Handle >= 0) ::close(F.Handle);
}

void TFolderSearcher::Fail(const QString& Folder, int Error) {
  ++FFailed;
  if (FOnError) FOnError(Folder, SystemErrorText(Error));
}

bool TFolderSearcher::CloseFarthest() {
  // The deepest frame is the parent of what is opened next: it stays.
  for (size_t I = 0; I + 1 < Stack.size(); ++I)
    if (Stack[I].Handle >= 0) {
      ::close(Stack[I].Handle);
      Stack[I].Handle = -1;
      return true;
    }
  return false;
}

bool TFolderSearcher::Reopen(TFrame& Frame) {
  int Handle = -1;
  for (;;) {
    const TPathAt At(Frame.Path);
    Handle = At.Error() != 0 ? -1 : ::openat(At.Folder(), At.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int Error = At.Error() != 0 ? At.Error() : errno;
    if (Handle >= 0 || ((Error != EMFILE && Error != ENFILE) || !CloseFarthest())) {
      errno = Error;
      break;
    }
  }
  struct stat St {};
  const bool Same = Handle >= 0 && ::fstat(Handle, &St) == 0 && St.st_dev == Frame.Device && St.st_ino == Frame.Inode;
  if (Same) {
    Frame.Handle = Handle;
    return true;
  }
  const int Error = errno;
  if (Handle >= 0) ::close(Handle);
  QStringList Left;
  for (size_t I = Frame.NextSub; I < Frame.SubFolders.size(); ++I)
    Left << QLatin1Char('"') + PathForDisplay(PathFromNative(Frame.SubFolders[I])) + QLatin1Char('"');
  ++FFailed;
  // Gone (ENOENT) or another folder in its place: either way it moved under the search.
  if (FOnError)
    FOnError(Frame.Path, Handle >= 0 || Error == ENOENT
                             ? FormatText(ResStr(sfoldermoved), {Left.join(QStringLiteral(", "))})
                             : SystemErrorText(Error));
  Frame.SubFolders.clear();
  Frame.NextSub = 0;
  return false;
}

void TFolderSearcher::Enter(int Parent, const QByteArray& Name, const QString& Path, bool Follow) {
  Files.clear();
  NextFile = 0;
  // A sub-folder is opened without following links: it was listed as a folder, and a
  // link put in its place since then is not followed.
  int Handle = -1;
  for (;;) {
    Handle = ::openat(Parent, Name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (Follow ? 0 : O_NOFOLLOW));
    if (Handle >= 0 || (errno != EMFILE && errno != ENFILE) || !CloseFarthest()) break;
  }
  if (Handle < 0) {
    Fail(Path, errno);
    return;
  }
  int Listing = -1;
  for (;;) {
    Listing = ::dup(Handle);
    if (Listing >= 0 || (errno != EMFILE && errno != ENFILE) || !CloseFarthest()) break;
  }
  DIR* D = Listing >= 0 ? ::fdopendir(Listing) : nullptr;
  if (!D) {
    const int Error = errno;
    if (Listing >= 0) ::close(Listing);
    ::close(Handle);
    Fail(Path, Error);
    return;
  }
  TFrame Frame;
  Frame.Path = Path;
  Frame.Handle = Handle;
  struct stat St {};
  if (::fstat(Handle, &St) == 0) {
    Frame.Device = St.st_dev;
    Frame.Inode = St.st_ino;
  }
  for (;;) {
    errno = 0;
    const dirent* E = ::readdir(D);
    if (!E) {
      if (errno != 0) Fail(Path, errno);
      break;
    }
    const char* N = E->d_name;
    if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
    switch (Classify(Handle, N, E->d_type)) {
      case TEntryKind::File: Files.append(JoinPath(Path, PathFromNative(N))); break;
      case TEntryKind::Folder: Frame.SubFolders.emplace_back(N); break;
      case TEntryKind::Skip: break;
    }
  }
  ::closedir(D);
  Stack.push_back(std::move(Frame));
  if (Stack.size() > OpenFolderLimit) {
    TFrame& Far = Stack[Stack.size() - 1 - OpenFolderLimit];
    if (Far.Handle >= 0) ::close(Far.Handle);
    Far.Handle = -1;
  }
}

bool TFolderSearcher::Next(QString& Path) {
  for (;;) {
    if (NextFile < Files.size()) {
      Path = Files[NextFile++];
      return true;
    }
    Files.clear();
    NextFile = 0;
    if (Stack.empty()) return false;
    TFrame& Top = Stack.back();
    // A folder closed on the way down is needed again only for what is left in it.
    if (Top.Handle < 0 && Top.NextSub < Top.SubFolders.size()) Reopen(Top);
    if (Top.NextSub < Top.SubFolders.size()) {
      const QByteArray Name = std::move(Top.SubFolders[Top.NextSub++]);
      const QString Sub = JoinPath(Top.Path, PathFromNative(Name));
      Enter(Top.Handle, Name, Sub, false);  // may reallocate Stack: Top is not used afterwards
      continue;
    }
    if (Top.Handle >= 0) ::close(Top.Handle);
    Stack.pop_back();
  }
}

TPathKind GetPathKind(const QString& Path, int* Error) {
  struct stat St {};
  const TPathAt At(Path);
  int Failure = Path.isEmpty() ? ENOENT : At.Error();
  if (Failure == 0 && ::fstatat(At.Folder(), At.Name(), &St, 0) != 0) Failure = errno;
  if (Error) *Error = Failure;
  if (Failure == ENOENT) return TPathKind::pkMissing;
  if (Failure != 0) return TPathKind::pkUnreachable;
  if (S_ISREG(St.st_mode)) return TPathKind::pkFile;
  if (S_ISDIR(St.st_mode)) return TPathKind::pkFolder;
  return TPathKind::pkOther;
}
