/*
 * Runs external checksum tools, writes files with exact bytes and turns the text a tool prints
 * when it checks a list into verdicts. RunTool's captured output is the kind of text
 * ParseToolVerdicts reads; the verdicts keep the order of the lines, so a caller matches them to
 * files by position. The table of cases is built once, and a case's label serves as both test name
 * and printed form.
 */
#include "ChecksumTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

TToolRun RunTool(const QString& Folder, const QString& Program, const QStringList& Arguments,
                 const QByteArray& Input) {
  QProcess P;
  P.setWorkingDirectory(Folder);
  P.start(Program, Arguments);
  if (!Input.isEmpty()) P.write(Input);
  // Gives the tool end of file; one that reads standard input would otherwise wait until the 120 s
  // are over.
  P.closeWriteChannel();
  EXPECT_TRUE(P.waitForFinished(120000)) << Program.toStdString();
  return {P.readAllStandardOutput(), P.readAllStandardError(), P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1};
}

void WriteRaw(const QByteArray& Path, const QByteArray& Bytes) {
  const int Fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(Fd, 0) << Path.constData();
  // One write has to take all the bytes: a short count fails the test just as an error does.
  ASSERT_EQ(::write(Fd, Bytes.constData(), static_cast<size_t>(Bytes.size())), Bytes.size());
  ::close(Fd);
}

QByteArray Pattern(qsizetype Size, int Seed) {
  QByteArray B(Size, Qt::Uninitialized);
  // The state must not be zero, since xorshift maps zero to zero; small seeds added to this start
  // keep clear of it. Seed 0 gives 0x63 as its first byte.
  std::uint32_t X = 2463534242u + static_cast<std::uint32_t>(Seed);
  for (char& C : B) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    C = static_cast<char>(X);
  }
  return B;
}

std::vector<TCheckVerdict> ParseToolVerdicts(const QByteArray& Output) {
  // The greedy name splits at the last run of two or more blanks, so "b c.txt   different CRC"
  // gives "b c.txt" and "different CRC", single blanks kept.
  static const QRegularExpression Line(QStringLiteral("^(.*\\S)\\s{2,}(\\S.*?)\\s*$"));
  std::vector<TCheckVerdict> Result;
  for (const QByteArray& Raw : Output.split('\n')) {
    const QString Text = QString::fromUtf8(Raw);
    // Banner and summary lines go first: one with a wide gap would match Line and add a verdict
    // that belongs to no file.
    if (Text.startsWith(QLatin1String("--")) || Text.startsWith(QLatin1String("cksfv:")) ||
        Text.startsWith(QLatin1String("Errors")) || Text.startsWith(QLatin1String("Everything")))
      continue;
    const QRegularExpressionMatch M = Line.match(Text);
    if (!M.hasMatch()) continue;
    const QString V = M.captured(2);
    Result.push_back(V == QLatin1String("OK")                                           ? cvOK
                     : V == QLatin1String("ERR") || V == QLatin1String("different CRC") ? cvFailed
                     : V == QLatin1String("No such file or directory")                  ? cvMissing
                                                                                        : cvUnreadable);
  }
  return Result;
}

void PrintTo(const TToolCase& C, std::ostream* Out) { *Out << C.Label; }

// Googletest wants unique names of letters, digits and underscores, so labels have to keep to
// these.
std::string ToolCaseName(const ::testing::TestParamInfo<TToolCase>& Info) { return Info.param.Label; }

const std::vector<TToolCase>& ToolCases() {
  static const std::vector<TToolCase> Cases = {
      TToolCase{"md5sum", "md5sum", "", "MD5SUMS", ckCoreutils, true},
      TToolCase{"md5sum_tag", "md5sum", "--tag", "tagged", ckCoreutils, true},
      TToolCase{"md5sum_binary_by_length", "md5sum", "-b", "list.txt", ckCoreutils},
      TToolCase{"sha1sum", "sha1sum", "", "SHA1SUMS", ckCoreutils},
      TToolCase{"sha1sum_tag", "sha1sum", "--tag", "list.sha1", ckCoreutils, true},
      TToolCase{"sha1sum_binary", "sha1sum", "-b", "list", ckCoreutils},
      TToolCase{"sha256sum", "sha256sum", "", "SHA256SUMS", ckCoreutils, true},
      TToolCase{"sha256sum_tag", "sha256sum", "--tag", "list", ckCoreutils},
      TToolCase{"sha256sum_binary", "sha256sum", "-b", "x.sha256", ckCoreutils},
      TToolCase{"sha512sum", "sha512sum", "", "SHA512SUMS", ckCoreutils},
      TToolCase{"sha512sum_tag", "sha512sum", "--tag", "list", ckCoreutils, true},
      TToolCase{"sha512sum_binary", "sha512sum", "-b", "files.sha512", ckCoreutils},
      TToolCase{"cksfv", "cksfv", "", "files.sfv", ckCksfv},
      TToolCase{"rhash_sfv", "rhash", "--sfv", "files.sfv", ckRhash},
      TToolCase{"rhash_bsd", "rhash", "--bsd --md5 --sha1 --crc32 --ed2k --md4 --sha256 --sha512 --ripemd160",
                "list.txt", ckRhash},
      TToolCase{"rhash_simple", "rhash", "--simple", "list.txt", ckRhash},
      TToolCase{"rhash_simple_sha1", "rhash", "--simple --sha1", "list", ckRhash},
      TToolCase{"rhash_ed2k_link", "rhash", "--ed2k-link", "links.txt", ckRhash},
  };
  return Cases;
}
