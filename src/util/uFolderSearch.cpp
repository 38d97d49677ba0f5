#include "uFolderSearch.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace {

QString JoinPath(const QString& Folder, const QString& Name) {
  return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

enum class TEntryKind { File, Folder, Skip };

TEntryKind Classify(const QString& Path, unsigned char DirentType) {
  const QByteArray Native = QFile::encodeName(Path);
  unsigned char Type = DirentType;
  if (Type == DT_UNKNOWN) {
    struct stat St {};
    if (::lstat(Native.constData(), &St) != 0) return TEntryKind::Skip;
    Type = S_ISDIR(St.st_mode) ? DT_DIR : S_ISREG(St.st_mode) ? DT_REG : S_ISLNK(St.st_mode) ? DT_LNK : DT_FIFO;
  }
  switch (Type) {
    case DT_DIR: return TEntryKind::Folder;
    case DT_REG: return TEntryKind::File;
    case DT_LNK: {
      struct stat Target {};
      // A dangling link is listed all the same: hashing it reports why it fails.
      if (::stat(Native.constData(), &Target) != 0) return TEntryKind::File;
      return S_ISREG(Target.st_mode) ? TEntryKind::File : TEntryKind::Skip;
    }
    default: return TEntryKind::Skip;
  }
}

}  // namespace

TFolderSearcher::TFolderSearcher(const QString& Folder) { Enter(Folder); }

void TFolderSearcher::Enter(const QString& Folder) {
  Files.clear();
  NextFile = 0;
  TFrame Frame;
  if (DIR* D = ::opendir(QFile::encodeName(Folder).constData())) {
    while (const dirent* E = ::readdir(D)) {
      const char* N = E->d_name;
      if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
      const QString Path = JoinPath(Folder, QFile::decodeName(N));
      switch (Classify(Path, E->d_type)) {
        case TEntryKind::File: Files.append(Path); break;
        case TEntryKind::Folder: Frame.SubFolders.append(Path); break;
        case TEntryKind::Skip: break;
      }
    }
    ::closedir(D);
  }
  Stack.push_back(std::move(Frame));
}

bool TFolderSearcher::Next(QString& Path) {
  for (;;) {
    if (NextFile < Files.size()) {
      Path = Files[NextFile++];
      return true;
    }
    if (Stack.empty()) return false;
    TFrame& Top = Stack.back();
    if (Top.NextSub < Top.SubFolders.size()) {
      const QString Sub = Top.SubFolders[Top.NextSub++];
      Enter(Sub);  // may reallocate Stack: Top is not used afterwards
    } else {
      Stack.pop_back();
    }
  }
}

TPathKind GetPathKind(const QString& Path) {
  struct stat St {};
  const QByteArray Native = QFile::encodeName(Path);
  if (Native.isEmpty() || ::stat(Native.constData(), &St) != 0) return TPathKind::pkMissing;
  if (S_ISREG(St.st_mode)) return TPathKind::pkFile;
  if (S_ISDIR(St.st_mode)) return TPathKind::pkFolder;
  return TPathKind::pkOther;
}
