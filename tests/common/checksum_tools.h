// What the tests of checking share with the tools they compare against: running a tool
// in a folder, files written byte for byte, reproducible contents, the verdicts that
// cksfv and rhash print, and the folder of files each tool lists, then finds damaged.
#pragma once

#include "checksum_check.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct ToolRun {
  QByteArray Out, Err;
  int Status = -1;  // -1 when it did not exit normally
};

// Runs Program in Folder with Input on its standard input.
ToolRun RunTool(const QString& Folder, const QString& Program, const QStringList& Arguments,
                const QByteArray& Input = {});
void WriteRaw(const QByteArray& Path, const QByteArray& Bytes);
// Size bytes of a xorshift sequence: the same for a seed, different between seeds.
QByteArray Pattern(qsizetype Size, int Seed);
// The verdicts a cksfv or rhash check printed, one per entry: "NAME   OK", "ERR",
// "different CRC", "No such file or directory".
std::vector<CheckVerdict> ParseToolVerdicts(const QByteArray& Output);

// The verdicts of a "NAME: OK" style check by name: b3sum ("NAME: FAILED (No such file
// ...)"), xxhsum (a missing file on a line of its own: "Could not open or read 'NAME': ...")
// and digestor-cli ("NAME: FAILED open or read", its reason on standard error).
std::map<QByteArray, CheckVerdict> ParseNamedVerdicts(const QByteArray& Out, const QByteArray& Err);

// ckNamed: a tool whose check speaks "NAME: OK" but not coreutils' closing lines (b3sum,
// xxhsum); its verdicts are compared by name.
enum TChecker { ckCoreutils, ckCksfv, ckRhash, ckNamed };

struct ToolCase {
  const char* Label;
  const char* Tool;       // the program that writes the list
  const char* WriteArgs;  // its options, blank-separated
  const char* ListName;   // the checksum file's name (it may tell the type)
  TChecker Checker;
  bool OddNames = false;  // also list names with blanks, quotes, line breaks, non-UTF-8 bytes
};

void PrintTo(const ToolCase& C, std::ostream* Out);
// The cases: each tool in each layout it writes.
const std::vector<ToolCase>& ToolCases();
std::string ToolCaseName(const ::testing::TestParamInfo<ToolCase>& Info);

// The files of a case: some kept, one to corrupt, one to delete, and one over the
// 9,500 KiB ED2K block so that ED2K and MD4 differ.
class ToolFolder : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Root.isValid());
    Folder = Root.filePath(QStringLiteral("d"));
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/sub")));
    Raw = QFile::encodeName(Folder);
    Kept = {"a.txt", "b c.txt", "sub/d.txt", "big.bin"};
    Write("a.txt", "abc");
    Write("b c.txt", "hello");
    Write("sub/d.txt", Pattern(70000, 1));
    Write("big.bin", Pattern(9728000 + 1234, 2));
    Write("bad.bin", Pattern(1000, 3));
    Write("gone.bin", "gone");
    if (GetParam().OddNames)
      for (const char* Name :
           {"qu'ote", "n\nl.txt", "back\\slash", "t\tab", "\xff\xfe.bin", "gr\xc3\xbc\xc3\x9f.txt", "c\rr"})
        Write(Name, Name);
  }
  void TearDown() override { RunTool(Root.path(), QStringLiteral("rm"), {QStringLiteral("-rf"), Folder}); }

  void Write(const QByteArray& Name, const QByteArray& Bytes) { WriteRaw(Raw + '/' + Name, Bytes); }

  // Lets the tool list every file (as "./NAME", from find) into the list; the corrupted
  // and the deleted file come after.
  void WriteList(const ToolCase& C) {
    const QString Script = QStringLiteral("find . -type f -exec %1 %2 {} + > ../list.tmp && mv ../list.tmp '%3'")
                               .arg(QLatin1String(C.Tool), QLatin1String(C.WriteArgs), QLatin1String(C.ListName));
    const ToolRun R = RunTool(Folder, QStringLiteral("sh"), {QStringLiteral("-c"), Script});
    ASSERT_EQ(R.Status, 0) << R.Err.constData();
    Damage();
  }
  // WriteList; a coreutils list also gets a last line that its -c counts as improperly
  // formatted.
  void WriteListWithJunk(const ToolCase& C) {
    WriteList(C);
    if (C.Checker != ckCoreutils) return;
    QFile List(Folder + QLatin1Char('/') + QLatin1String(C.ListName));
    ASSERT_TRUE(List.open(QIODevice::Append));
    List.write("junk line\n");
  }
  void Damage() {
    Write("bad.bin", Pattern(1000, 4));
    ASSERT_EQ(::unlink((Raw + "/gone.bin").constData()), 0);
    if (!GetParam().OddNames) return;
    for (const char* Name : {"qu'ote", "n\nl.txt", "\xff\xfe.bin"})
      ASSERT_EQ(::unlink((Raw + '/' + Name).constData()), 0);
  }

  QTemporaryDir Root;
  QString Folder;
  QByteArray Raw;
  std::vector<QByteArray> Kept;
};
