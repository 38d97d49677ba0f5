/*
 * Runs checksum tools, prepares files with exact bytes and reads back what a check printed, in two
 * ways. ParseToolVerdicts yields a list in line order, for output in columns; ParseNamedVerdicts
 * yields a map by file name, for "NAME: verdict" output, and also needs standard error because the
 * reason for a failure may stand there. The table of cases pairs a tool and its options with a
 * list name and the checker whose output style applies.
 */
#include "checksum_tools.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

ToolRun RunTool(const QString& Folder, const QString& Program, const QStringList& Arguments, const QByteArray& Input) {
  QProcess P;
  P.setWorkingDirectory(Folder);
  P.start(Program, Arguments);
  if (!Input.isEmpty()) P.write(Input);
  P.closeWriteChannel();
  // A time-out marks the test as failed but does not leave the function, so the caller still gets
  // the output collected so far.
  EXPECT_TRUE(P.waitForFinished(120000)) << Program.toStdString();
  return {P.readAllStandardOutput(), P.readAllStandardError(),
          P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1};
}

void WriteRaw(const QByteArray& Path, const QByteArray& Bytes) {
  // O_TRUNC lets a test write the same path again: bad.bin is replaced by 1000 other bytes, so its
  // size stays and just its contents differ.
  const int Fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A fatal assertion returns from this function alone; the caller goes on, with the test marked
  // as failed.
  ASSERT_GE(Fd, 0) << Path.constData();
  ASSERT_EQ(::write(Fd, Bytes.constData(), static_cast<size_t>(Bytes.size())), Bytes.size());
  ::close(Fd);
}

QByteArray Pattern(qsizetype Size, int Seed) {
  QByteArray B(Size, Qt::Uninitialized);
  // Unsigned arithmetic makes the sequence the same on each run. Seed 1 starts with the byte 0x42,
  // the low eight bits of the first state; a zero state would repeat for ever.
  std::uint32_t X = 2463534242u + static_cast<std::uint32_t>(Seed);
  for (char& C : B) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    C = static_cast<char>(X);
  }
  return B;
}

std::vector<CheckVerdict> ParseToolVerdicts(const QByteArray& Output) {
  // The verdict is what follows the last gap of at least two blanks, and trailing blanks are
  // dropped. A line without such a gap does not match and adds nothing.
  static const QRegularExpression Line(QStringLiteral("^(.*\\S)\\s{2,}(\\S.*?)\\s*$"));
  std::vector<CheckVerdict> Result;
  for (const QByteArray& Raw : Output.split('\n')) {
    const QString Text = QString::fromUtf8(Raw);
    if (Text.startsWith(QLatin1String("--")) || Text.startsWith(QLatin1String("cksfv:")) ||
        Text.startsWith(QLatin1String("Errors")) || Text.startsWith(QLatin1String("Everything")))
      continue;
    const QRegularExpressionMatch M = Line.match(Text);
    if (!M.hasMatch()) continue;
    const QString V = M.captured(2);
    // Just the verdict is used, so a name that is not valid UTF-8 does no harm here. Unknown
    // wording becomes cvUnreadable instead of being dropped, which keeps the positions in step.
    Result.push_back(V == QLatin1String("OK")                                           ? cvOK
                     : V == QLatin1String("ERR") || V == QLatin1String("different CRC") ? cvFailed
                     : V == QLatin1String("No such file or directory")                  ? cvMissing
                                                                                        : cvUnreadable);
  }
  return Result;
}

std::map<QByteArray, CheckVerdict> ParseNamedVerdicts(const QByteArray& Out, const QByteArray& Err) {
  std::map<QByteArray, CheckVerdict> Result;
  for (const QByteArray& Line : Out.split('\n')) {
    // The last ": " separates, so a name may contain one: "a: b.txt: OK" gives "a: b.txt". The
    // test below skips lines with no separator (-1) or an empty name (0).
    const qsizetype Colon = Line.lastIndexOf(": ");
    if (Colon <= 0) continue;
    const QByteArray Name = Line.left(Colon), Verdict = Line.mid(Colon + 2);
    // FAILED is compared whole, so its longer forms reach their own branches. For "FAILED open or
    // read" standard error decides between missing and unreadable; the ": " in front of the name
    // keeps "a.txt" from matching a message about "aa.txt". Other lines, such as summaries, add no
    // entry.
    if (Verdict == "OK")
      Result[Name] = cvOK;
    else if (Verdict == "FAILED")
      Result[Name] = cvFailed;
    else if (Verdict.startsWith("FAILED (No such file or directory"))
      Result[Name] = cvMissing;
    else if (Verdict == "FAILED open or read")
      Result[Name] = Err.contains(": " + Name + ": No such file or directory") ? cvMissing : cvUnreadable;
  }
  // The greedy group runs to the last fitting quote, so 'qu'ote' gives qu'ote. The name passes
  // through QString and back, which keeps its bytes only if they are valid UTF-8. The line break
  // put between the two outputs stops an unfinished last line from joining the first line of the
  // other.
  static const QRegularExpression Unread(QStringLiteral("Could not open or read '(.*)': No such file or directory"));
  // xxhsum writes it to standard output.
  for (const QByteArray& Line : (Out + '\n' + Err).split('\n'))
    if (const QRegularExpressionMatch M = Unread.match(QString::fromUtf8(Line)); M.hasMatch())
      Result[M.captured(1).toUtf8()] = cvMissing;
  return Result;
}

void PrintTo(const ToolCase& C, std::ostream* Out) { *Out << C.Label; }

// The label becomes part of the test's name, so it must be unique and hold just letters, digits
// and underscores.
std::string ToolCaseName(const ::testing::TestParamInfo<ToolCase>& Info) { return Info.param.Label; }

const std::vector<ToolCase>& ToolCases() {
  // Where neither a tag nor the list's name tells the type, the digest's length is left: b2sum
  // writes 128 hex digits, as sha512sum does, and with -l 256 it writes 64, as sha256sum does.
  static const std::vector<ToolCase> Cases = {
      ToolCase{"md5sum", "md5sum", "", "MD5SUMS", ckCoreutils, true},
      ToolCase{"md5sum_tag", "md5sum", "--tag", "tagged", ckCoreutils, true},
      ToolCase{"md5sum_binary_by_length", "md5sum", "-b", "list.txt", ckCoreutils},
      ToolCase{"sha1sum", "sha1sum", "", "SHA1SUMS", ckCoreutils},
      ToolCase{"sha1sum_tag", "sha1sum", "--tag", "list.sha1", ckCoreutils, true},
      ToolCase{"sha1sum_binary", "sha1sum", "-b", "list", ckCoreutils},
      ToolCase{"sha256sum", "sha256sum", "", "SHA256SUMS", ckCoreutils, true},
      ToolCase{"sha256sum_tag", "sha256sum", "--tag", "list", ckCoreutils},
      ToolCase{"sha256sum_binary", "sha256sum", "-b", "x.sha256", ckCoreutils},
      ToolCase{"sha512sum", "sha512sum", "", "SHA512SUMS", ckCoreutils},
      ToolCase{"sha512sum_tag", "sha512sum", "--tag", "list", ckCoreutils, true},
      ToolCase{"sha512sum_binary", "sha512sum", "-b", "files.sha512", ckCoreutils},
      ToolCase{"sha224sum", "sha224sum", "", "SHA224SUMS", ckCoreutils},
      ToolCase{"sha224sum_tag", "sha224sum", "--tag", "list", ckCoreutils, true},
      ToolCase{"sha384sum", "sha384sum", "", "SHA384SUMS", ckCoreutils, true},
      ToolCase{"sha384sum_tag", "sha384sum", "--tag", "list", ckCoreutils},
      ToolCase{"b2sum", "b2sum", "", "B2SUMS", ckCoreutils, true},
      ToolCase{"b2sum_tag", "b2sum", "--tag", "list", ckCoreutils},
      ToolCase{"b2sum_by_length", "b2sum", "", "list.txt", ckCoreutils},
      ToolCase{"b2sum_l256", "b2sum", "-l 256", "B2SUMS", ckCoreutils, true},
      ToolCase{"b2sum_l256_tag", "b2sum", "-l 256 --tag", "list", ckCoreutils},
      ToolCase{"b2sum_l256_by_length", "b2sum", "-l 256", "list.txt", ckCoreutils},
      ToolCase{"b3sum", "b3sum", "", "B3SUMS", ckNamed},
      ToolCase{"b3sum_by_length", "b3sum", "", "list.txt", ckNamed},
      ToolCase{"xxhsum_H2", "xxhsum", "-H2", "list.xxh128", ckNamed},
      ToolCase{"xxhsum_H2_by_length", "xxhsum", "-H2", "list.txt", ckNamed},
      ToolCase{"xxhsum_H3_tag", "xxhsum", "-H3", "list.txt", ckNamed},
      ToolCase{"xxhsum_H0", "xxhsum", "-H0", "list.xxh32", ckNamed},
      ToolCase{"xxhsum_H0_by_length", "xxhsum", "-H0", "list.txt", ckNamed},
      ToolCase{"xxhsum_H1", "xxhsum", "", "list.xxh64", ckNamed},
      ToolCase{"xxhsum_H1_by_length", "xxhsum", "-H1", "list.txt", ckNamed},
      ToolCase{"cksfv", "cksfv", "", "files.sfv", ckCksfv},
      ToolCase{"rhash_sfv", "rhash", "--sfv", "files.sfv", ckRhash},
      ToolCase{"rhash_bsd", "rhash", "--bsd --md5 --sha1 --crc32 --ed2k --md4 --sha256 --sha512 --ripemd160",
               "list.txt", ckRhash},
      ToolCase{"rhash_simple", "rhash", "--simple", "list.txt", ckRhash},
      ToolCase{"rhash_simple_sha1", "rhash", "--simple --sha1", "list", ckRhash},
      ToolCase{"rhash_ed2k_link", "rhash", "--ed2k-link", "links.txt", ckRhash},
  };
  return Cases;
}
