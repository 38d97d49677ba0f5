/*
 * Hashes the files of a checksum check. RunCheck takes them in index order and HashPath reads each
 * in blocks into a DigestorList; the digests, or the reason of a failure, are then stored in the
 * check under the same index.
 */
#include "CheckRunner.h"

#include "digest_texts.h"
#include "digestor_text.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

bool HashPath(const QByteArray& Path, THashTypes Types, THashList& Digests, bool& Missing, QString& Reason) {
  auto Fail = [&](int Error) {
    // Only ENOENT counts as missing; a denied permission, say, is a failure with its reason.
    Missing = Error == ENOENT;
    Reason = QString::fromLocal8Bit(std::strerror(Error));
    return false;
  };
  const int Fd = ::open(Path.constData(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return Fail(errno);
  DigestorList List;
  List.Init(Types);
  std::vector<char> Block(256 * 1024);
  for (;;) {
    const ssize_t N = ::read(Fd, Block.data(), Block.size());
    if (N < 0) {
      // close may change errno, so the read error is kept first.
      const int Error = errno;
      ::close(Fd);
      return Fail(Error);
    }
    if (N == 0) break;
    List.Update(Block.data(), static_cast<std::uint32_t>(N));
  }
  ::close(Fd);
  List.Final();
  // Reached only after a full read, so a failure leaves the caller's digests as they were.
  Digests.Clear();
  StoreDigests(List, Digests);
  return true;
}

void RunCheck(TChecksumCheck& Check) {
  for (int F = 0; F < static_cast<int>(Check.Files().size()); ++F) {
    const TCheckFile& File = Check.Files()[static_cast<size_t>(F)];
    THashList Digests;
    bool Missing = false;
    QString Reason;
    if (HashPath(File.Path, File.Types, Digests, Missing, Reason))
      Check.SetDigests(F, Digests);
    else
      Check.SetFailure(F, Missing, Reason);
  }
}
