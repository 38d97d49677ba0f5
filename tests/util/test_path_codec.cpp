// File names as bytes: the codec round-trips every byte string, and names that are not
// valid UTF-8 reach the right file through listing, opening and stat.
#include "display_name.h"
#include "file_properties.h"
#include "folder_search_messages.h"
#include "path_codec.h"
#include "streams.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length is found by the terminating zero, so this suits only names without a zero byte.
QByteArray Bytes(const char* Text) { return QByteArray(Text); }

TEST(PathCodec, EveryByteStringRoundTrips) {
  // Beside valid names these hold a lone Latin-1 byte, a genuine U+FFFD, an encoded surrogate, an
  // overlong form, a value above U+10FFFF and a sequence cut short. The genuine U+FFFD matters
  // because it must stay distinct from bytes that are merely shown that way.
  const QByteArray Cases[] = {
      "",
      "plain.txt",
      "caf\xc3\xa9",
      "caf\xe9",
      "\xff\xfe.bin",
      "caf\xef\xbf\xbd",
      "\xed\xb2\x80",  // UTF-8 of U+DC80
      "\xc0\xaf",      // overlong "/"
      "\xf4\x90\x80\x80",
      "\xe2\x82",
      "x\xf0\x9f\x98\x80y",
      "\xf0\x9f\x98\x80\xe9",
      "\x80\x80\x80",
  };
  for (const QByteArray& Native : Cases)
    EXPECT_EQ(PathToNative(PathFromNative(Native)), Native) << Native.toHex().toStdString();
  // Every single byte and every pair of bytes.
  for (int A = 0; A < 256; ++A)
    for (int B = 1; B < 256; ++B) {
      // B comes first and starts at 1, A comes second and may be 0. Building from a count and a
      // char keeps that zero byte, where a C string would end.
      const QByteArray Native = QByteArray(1, static_cast<char>(B)) + QByteArray(1, static_cast<char>(A));
      ASSERT_EQ(PathToNative(PathFromNative(Native)), Native) << Native.toHex().toStdString();
    }
}

// A byte that is not part of valid UTF-8 is carried as the lone surrogate U+DC00 plus its value,
// so E9 becomes U+DCE9. For display each such unit turns into U+FFFD, so FF FE shows two of them
// and the original bytes can no longer be recovered from the shown text.
TEST(PathCodec, EscapesOnlyWhatIsNotUtf8AndShowsItAsReplacement) {
  const struct {
    QByteArray Native;
    QString Carried, Shown;
  } Cases[] = {
      {Bytes("caf\xc3\xa9"), QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9")},
      {Bytes("caf\xe9"), QStringLiteral("caf") + QChar(0xDCE9), QStringLiteral("caf\uFFFD")},
      {Bytes("\xff\xfe.bin"), QString(QChar(0xDCFF)) + QChar(0xDCFE) + QStringLiteral(".bin"),
       QStringLiteral("\uFFFD\uFFFD.bin")},
      {Bytes("caf\xef\xbf\xbd"), QStringLiteral("caf\uFFFD"), QStringLiteral("caf\uFFFD")},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(PathFromNative(C.Native), C.Carried) << C.Native.toHex().toStdString();
    EXPECT_EQ(PathForDisplay(C.Carried), C.Shown);
    // The two texts differ exactly when something was escaped. In the last case the name really
    // contains U+FFFD, so they are equal and no escape may be reported.
    EXPECT_EQ(PathHasEscapedBytes(C.Carried), C.Carried != C.Shown);
  }
  // A surrogate pair whose low half looks like an escape is a character, not a byte.
  const QString Pair = QString::fromUtf8("\xf3\xb0\x80\x80");  // U+F0000 = D8C0 DC00
  EXPECT_EQ(PathToNative(Pair), Bytes("\xf3\xb0\x80\x80"));
  // U+10FCFF; its low half DCFF is also the escape for byte FF, and only the high half before it
  // tells the two apart.
  const QString Emoji = QString::fromUtf8("\xf4\x8f\xb3\xbf");  // DBFF DCFF
  EXPECT_EQ(PathToNative(Emoji), Bytes("\xf4\x8f\xb3\xbf"));
  EXPECT_FALSE(PathHasEscapedBytes(Emoji));
}

// The core's messages show a name as the window does.
TEST(PathCodec, NameForDisplayShowsWhatTheWindowShows) {
  std::vector<QByteArray> Natives;
  for (int A = 0; A < 256; ++A)
    for (int B = 0; B < 256; ++B) Natives.push_back(QByteArray(1, static_cast<char>(A)) + static_cast<char>(B));
  // These sit on both sides of the limits of UTF-8: E0 A0 80 is the lowest valid three-byte form
  // and E0 9F BF is overlong, ED 9F BF is the last code point before the surrogates, and F4 8F BF
  // BF is U+10FFFF. The last two are cut short.
  for (const char* Longer : {"\xe0\xa0\x80", "\xe0\x9f\xbf", "\xed\x9f\xbf", "\xed\xa0\x80", "\xf0\x90\x80\x80",
                             "\xf0\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xe2\x82", "a\xf0\x9f\x98"})
    Natives.push_back(QByteArray(Longer));
  for (const QByteArray& Native : Natives) {
    // The length is given explicitly because some of the pairs contain a zero byte.
    const std::string_view View(Native.constData(), static_cast<size_t>(Native.size()));
    // NameForDisplay works on the bytes directly, while the window decodes to a QString and then
    // replaces the escapes. Both routes must give the same text, also in how many U+FFFD a broken
    // sequence yields.
    ASSERT_EQ(NameForDisplay(View), PathForDisplay(PathFromNative(Native)).toStdString())
        << Native.toHex().toStdString();
    ASSERT_EQ(IsValidUtf8(View), !PathHasEscapedBytes(PathFromNative(Native))) << Native.toHex().toStdString();
  }
}

// Each test gets a temporary folder of its own and names the files in it by raw bytes.
class NativeNames : public ::testing::Test {
 protected:
  // Qt's own removal cannot name what it decoded lossily.
  ~NativeNames() override { std::filesystem::remove_all(Root().toStdString()); }
  QByteArray Root() const { return PathToNative(Dir.path()); }
  // The folder part of Relative must exist already, since open creates only the file itself.
  void MakeFile(const QByteArray& Relative, const QByteArray& Content) {
    const QByteArray Path = Root() + '/' + Relative;
    const int Fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(Fd, 0) << Path.toStdString();
    ASSERT_EQ(::write(Fd, Content.constData(), static_cast<size_t>(Content.size())), Content.size());
    ::close(Fd);
  }
  // Takes the decoded path, so the file is found only if the codec gives back the bytes it was
  // created with.
  static QByteArray ReadFile(const QString& Path) {
    FileStream S(PathToNativeString(Path), FileStream::fmOpenRead);
    return QByteArray::fromStdString(S.ReadAll());
  }
  // Destroyed after the destructor's body has run, by which time the folder and the odd names in
  // it are already gone.
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(NativeNames, EachNameReachesItsOwnFile) {
  // The first and third names look the same when displayed, "caf" and U+FFFD, yet they are
  // different files. Each file's content spells out the bytes of its own name, so opening the
  // wrong one is noticed.
  const QByteArray Names[] = {"caf\xe9", "\xff\xfe.bin", "caf\xef\xbf\xbd", "caf\xc3\xa9"};
  // All files are created before the first is read, so a mixed-up name would find its neighbour
  // and not just fail to open.
  for (const QByteArray& N : Names) MakeFile(N, "content of " + N.toHex());
  for (const QByteArray& N : Names) {
    const QString Path = Dir.path() + QLatin1Char('/') + PathFromNative(N);
    SCOPED_TRACE(N.toHex().toStdString());
    EXPECT_EQ(GetPathKind(PathToNativeString(Path)), PathKind::pkFile);
    EXPECT_EQ(ReadFile(Path), "content of " + N.toHex());
    FileProperties P;
    ASSERT_TRUE(GetFileProperties(PathToNativeString(Path), P));
    EXPECT_EQ(P.size, ("content of " + N.toHex()).size());
  }
}

TEST_F(NativeNames, FolderSearchListsNamesThatOpenAgainAndEntersSuchFolders) {
  ASSERT_EQ(::mkdir((Root() + "/sub\xe9").constData(), 0755), 0);
  MakeFile("sub\xe9/in\xff", "deep");
  MakeFile("caf\xe9", "e9");
  MakeFile("caf\xef\xbf\xbd", "fffd");
  FolderSearchWithMessages Search(PathToNativeString(Dir.path()));
  std::string Native;
  // A map sorts by name, so the order in which the file system lists the entries does not matter.
  QMap<QByteArray, QByteArray> Found;
  while (Search.Next(Native)) {
    const QString Path = PathFromNative(Native);
    // The key is the path below the root: the root's bytes and one slash are cut off. Both key and
    // content come from the decoded path, so each listed name has to survive the trip through
    // QString and open again.
    Found[PathToNative(Path).mid(Root().size() + 1)] = ReadFile(Path);
  }
  EXPECT_EQ(Found,
            (QMap<QByteArray, QByteArray>{{"caf\xe9", "e9"}, {"caf\xef\xbf\xbd", "fffd"}, {"sub\xe9/in\xff", "deep"}}));
  // Shows that the folder whose own name is not UTF-8 was opened and read without an error.
  EXPECT_EQ(Search.FailedFolders(), 0);
}

TEST(NativeArgumentsTest, DecodesArgvLosslessly) {
  char Program[] = "prog", First[] = "caf\xe9", Second[] = "--LANG=de";
  char* Argv[] = {Program, First, Second, nullptr};
  // The count includes the program name, which NativeArguments then leaves out: three entries in,
  // two out.
  RememberNativeArguments(3, Argv);
  EXPECT_EQ(NativeArguments(), (QStringList{QStringLiteral("caf") + QChar(0xDCE9), QStringLiteral("--LANG=de")}));
}

// The percent codes are decoded to bytes first and then carried like any other name, so %E9 ends
// as U+DCE9 and %0A as a real line break. A percent sign that belongs to the name stays one, and a
// URL that is not a file gives an empty path.
TEST(PathCodec, FileUrlsGiveTheirBytes) {
  const struct {
    QUrl Url;
    QString Path;
  } Cases[] = {
      {QUrl(QStringLiteral("file:///tmp/caf%E9")), QStringLiteral("/tmp/caf") + QChar(0xDCE9)},
      {QUrl(QStringLiteral("file:///tmp/%FF%FE.bin")),
       QStringLiteral("/tmp/") + QChar(0xDCFF) + QChar(0xDCFE) + QStringLiteral(".bin")},
      {QUrl::fromLocalFile(QStringLiteral("/tmp/caf\u00e9 100%.txt")), QStringLiteral("/tmp/caf\u00e9 100%.txt")},
      {QUrl(QStringLiteral("file:///tmp/a%0Ab")), QStringLiteral("/tmp/a\nb")},
      {QUrl(QStringLiteral("https://example.org/x")), QString()},
  };
  for (const auto& C : Cases) EXPECT_EQ(PathFromFileUrl(C.Url), C.Path) << C.Url.toString().toStdString();
}
