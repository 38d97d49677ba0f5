/*
 * RunCheck walks the plan by file index and hands each path to HashPath, which streams the file
 * through one DigestorList. The result goes back into the same check under that index, as digests
 * or as a failure.
 */
#include "check_runner.h"

#include "digest_texts.h"
#include "digestor_text.h"

#include <fcntl.h>
#include <unistd.h>
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

bool HashPath(const std::string& Path, HashTypeSet Types, DigestList& Digests, bool& Missing, std::string& Reason) {
  auto Fail = [&](int Error) {
    // Only ENOENT counts as missing. A folder opens read-only but fails in read with EISDIR, so it
    // is reported as present but unreadable.
    Missing = Error == ENOENT;
    Reason = std::strerror(Error);
    return false;
  };
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return Fail(errno);
  DigestorList List;
  List.Init(Types);
  std::vector<char> Block(256 * 1024);
  for (;;) {
    const ssize_t N = ::read(Fd, Block.data(), Block.size());
    if (N < 0) {
      // Saved first because close may overwrite errno.
      const int Error = errno;
      ::close(Fd);
      return Fail(Error);
    }
    if (N == 0) break;
    List.Update(Block.data(), static_cast<std::uint32_t>(N));
  }
  ::close(Fd);
  List.Final();
  // Reached only after a complete read, so a failure leaves the caller's digests as they were.
  Digests.Clear();
  StoreDigests(List, Digests);
  return true;
}

void RunCheck(ChecksumCheck& Check) {
  for (int F = 0; F < static_cast<int>(Check.Files().size()); ++F) {
    const CheckFile& File = Check.Files()[static_cast<size_t>(F)];
    DigestList Digests;
    bool Missing = false;
    std::string Reason;
    if (HashPath(File.path, File.types, Digests, Missing, Reason))
      Check.SetDigests(F, Digests);
    else
      Check.SetFailure(F, Missing, Reason);
  }
}

// gtest's printing of the byte arrays and texts the peer-tool tests compare.
void PrintTo(const QByteArray& Bytes, std::ostream* Out) { *Out << '"' << Bytes.toStdString() << '"'; }
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }
