#include "ChecksumStream.h"

#include "uPathCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 BlockSize = 64 * 1024;

QString SystemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

}  // namespace

TChecksumStream::TChecksumStream(THashType ForcedType) : FForcedType(ForcedType) {}

TChecksumStream::~TChecksumStream() {
  if (FOwnedHandle >= 0) ::close(FOwnedHandle);
}

THashType TChecksumStream::NameType() const { return FParser ? FParser->NameType() : htNone; }

bool TChecksumStream::Open(const QString& Path) {
  if (Path == QLatin1String("-")) return OpenHandle(0, QString());
  // Opened by the name's own bytes: a name that is not UTF-8 is found as well.
  const int Handle = ::open(PathToNative(Path).constData(), O_RDONLY | O_CLOEXEC);
  if (Handle < 0) {
    FError = cfCannotOpen;
    FErrorMessage = SystemReason(errno);
    FFinished = true;
    return false;
  }
  // A folder opens without complaint and only reading it fails; the system's own words
  // say what it is.
  struct stat Info {};
  if (::fstat(Handle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(Handle);
    FError = cfReadError;
    FErrorMessage = SystemReason(EISDIR);
    FFinished = true;
    return false;
  }
  if (!OpenHandle(Handle, Path)) {
    ::close(Handle);
    return false;
  }
  FOwnedHandle = Handle;
  return true;
}

bool TChecksumStream::OpenHandle(int Handle, const QString& FileName) {
  return Start(
      [this, Handle](char* Buffer, qint64 Size) -> qint64 {
        for (;;) {
          const ssize_t Got = ::read(Handle, Buffer, static_cast<size_t>(Size));
          if (Got >= 0) return Got;
          if (errno == EINTR) continue;
          FErrorMessage = SystemReason(errno);
          return -1;
        }
      },
      FileName);
}

bool TChecksumStream::OpenDevice(QIODevice& Device, const QString& FileName) {
  return Start(
      [this, &Device](char* Buffer, qint64 Size) -> qint64 {
        const qint64 Got = Device.read(Buffer, Size);
        if (Got < 0 || (Got == 0 && qobject_cast<QFileDevice*>(&Device) &&
                        static_cast<QFileDevice&>(Device).error() != QFileDevice::NoError)) {
          FErrorMessage = Device.errorString();
          return -1;
        }
        return Got;
      },
      FileName);
}

bool TChecksumStream::OpenData(const QByteArray& Data, const QString& FileName) {
  return Start(
      [Data, Pos = qsizetype(0)](char* Buffer, qint64 Size) mutable -> qint64 {
        const qint64 Count = std::min<qint64>(Size, Data.size() - Pos);
        std::memcpy(Buffer, Data.constData() + Pos, static_cast<size_t>(Count));
        Pos += Count;
        return Count;
      },
      FileName);
}

bool TChecksumStream::Start(TSource Source, const QString& FileName) {
  if (FOwnedHandle >= 0) ::close(FOwnedHandle);  // a stream opened a second time
  FOwnedHandle = -1;
  FSource = std::move(Source);
  FParser = std::make_unique<TChecksumLineParser>(FForcedType, FileName);
  FBuffer.clear();
  FPos = 0;
  FAtEnd = FFailed = FFinished = FBom = false;
  FBytes = 0;
  FLine = FEntries = FImproper = FProblems = FUnsupported = 0;
  FError = cfNone;
  FErrorMessage.clear();
  return true;
}

bool TChecksumStream::Fill() {
  if (FAtEnd) return false;
  FBuffer.resize(BlockSize);
  const qint64 Got = FSource(FBuffer.data(), BlockSize);
  if (Got <= 0) {
    FBuffer.clear();
    FAtEnd = true;
    FFailed = Got < 0;
    return false;
  }
  FBuffer.resize(Got);
  FPos = 0;
  FBytes += Got;
  return true;
}

bool TChecksumStream::RawLine(QByteArray& Line, bool& TooLong) {
  Line.clear();
  TooLong = false;
  bool Any = false;
  // A line of the limit may still end in the carriage return of a CR LF.
  constexpr qsizetype Limit = MaxChecksumLineLength + 1;
  for (;;) {
    if (FPos >= FBuffer.size() && !Fill()) return Any && !FFailed;
    const char* Begin = FBuffer.constData() + FPos;
    const qsizetype Left = FBuffer.size() - FPos;
    const auto* Feed = static_cast<const char*>(std::memchr(Begin, '\n', static_cast<size_t>(Left)));
    const qsizetype Take = Feed ? Feed - Begin : Left;
    Any = true;
    if (!TooLong) {
      if (Line.size() + Take > Limit) {
        TooLong = true;
        Line = QByteArray();
      } else {
        Line.append(Begin, Take);
      }
    }
    FPos += Take + (Feed ? 1 : 0);
    if (Feed) return true;
  }
}

void TChecksumStream::End() {
  FFinished = true;
  if (FFailed) {
    FError = cfReadError;
    return;
  }
  if (FBytes <= (FBom ? 3 : 0)) {
    FError = cfEmpty;
    FErrorMessage = ResStr(schecksumfileempty);
    return;
  }
  if (FEntries == 0) {
    FError = cfNoProperLines;
    // A file that only names algorithms Digestor lacks says so rather than "improper".
    FErrorMessage =
        FProblems > 0 && FUnsupported == FProblems ? FFirstUnsupported.Message : ResStr(snoproperchecksumlines);
  }
}

bool TChecksumStream::Next(TChecksumItem& Item) {
  if (FFinished || !FParser) return false;
  QByteArray Line;
  bool TooLong = false;
  for (;;) {
    if (!RawLine(Line, TooLong)) {
      End();
      return false;
    }
    ++FLine;
    if (FLine == 1 && Line.startsWith("\xEF\xBB\xBF")) {
      Line.remove(0, 3);
      FBom = true;
    }
    bool Gives = false;
    if (TooLong) {
      Item = TChecksumItem{};
      Item.IsProblem = true;
      Item.Problem = FParser->OverlongLine(FLine);
      Gives = true;
    } else {
      if (Line.size() > MaxChecksumLineLength && !(Line.size() == MaxChecksumLineLength + 1 && Line.endsWith('\r'))) {
        Item = TChecksumItem{};
        Item.IsProblem = true;
        Item.Problem = FParser->OverlongLine(FLine);
        Gives = true;
      } else {
        Gives = FParser->ReadLine(std::move(Line), FLine, Item);
      }
    }
    if (!Gives) continue;
    if (!Item.IsProblem) {
      ++FEntries;
    } else {
      ++FProblems;
      if (Item.Problem.Kind == cpUnsupported) {
        if (FUnsupported == 0 && FProblems == 1) FFirstUnsupported = Item.Problem;
        if (FUnsupported == FProblems - 1 && Item.Problem.Algorithm == FFirstUnsupported.Algorithm) ++FUnsupported;
      } else {
        ++FImproper;
      }
    }
    return true;
  }
}
