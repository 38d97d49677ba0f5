// File properties as this platform reports them.
#include "date_time.h"
#include "date_time_view.h"
#include "file_properties.h"
#include "path_codec.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own temporary folder.
// Names such as plain.txt and link can therefore recur without collisions, and the folder goes
// away with the fixture.
class FilePropertiesTest : public ::testing::Test {
 protected:
  // F closes and flushes in its destructor, so the returned path names a finished file. The check
  // is an EXPECT because the ASSERT macros need a function that returns void.
  QString Make(const QString& Name, const QByteArray& Content) {
    const QString Path = Dir.filePath(Name);
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    return Path;
  }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(FilePropertiesTest, AttributesFollowTheFileSystem) {
  const QString Plain = Make(QStringLiteral("plain.txt"), "abc");
  const QString Hidden = Make(QStringLiteral(".hidden"), "x");
  const QString ReadOnly = Make(QStringLiteral("ro.txt"), "x");
  ::chmod(QFile::encodeName(ReadOnly).constData(), 0444);
  const QString Link = Dir.filePath(QStringLiteral("link"));
  ASSERT_EQ(::symlink(QFile::encodeName(Plain).constData(), QFile::encodeName(Link).constData()), 0);

  // Attributes are compared as a whole value, not bit by bit: a stray extra flag fails as surely
  // as a missing one, and 0 says that the plain file has none. The link's target is writable and
  // not hidden, which leaves faSymLink alone.
  const struct {
    QString Path;
    std::uint32_t Attributes;
  } Cases[] = {
      {Plain, 0}, {Hidden, faHidden}, {ReadOnly, faReadOnly}, {Link, faSymLink}, {Dir.path(), faDirectory},
  };
  for (const auto& C : Cases) {
    FileProperties P;
    ASSERT_TRUE(GetFileProperties(PathToNativeString(C.Path), P)) << C.Path.toStdString();
    EXPECT_TRUE(P.valid);
    EXPECT_EQ(P.attributes, C.Attributes) << C.Path.toStdString();
  }
}

TEST_F(FilePropertiesTest, SizeAndTimesOfTheLinkTarget) {
  // A link's own size is the length of the path stored in it, so 1234 shows that the size was
  // taken from the target.
  const QString Plain = Make(QStringLiteral("plain.txt"), QByteArray(1234, 'z'));
  const QString Link = Dir.filePath(QStringLiteral("link"));
  ASSERT_EQ(::symlink(QFile::encodeName(Plain).constData(), QFile::encodeName(Link).constData()), 0);
  FileProperties P;
  ASSERT_TRUE(GetFileProperties(PathToNativeString(Link), P));
  EXPECT_EQ(P.size, 1234);
  // Modified is the local wall-clock time of the write: within a minute of now.
  const QDateTime Modified = DateTimeToQDateTime(P.modified);
  // secsTo is signed, so the absolute value accepts a time slightly before or after now.
  EXPECT_LT(std::llabs(Modified.secsTo(QDateTime::currentDateTime())), 60);
  // The birth time is optional; when present it is no later than the last write.
  if (P.created != 0) {
    // Times count in days, so 1.0 / 86400 allows one second between the two.
    EXPECT_LE(P.created, P.modified + 1.0 / 86400);
  }
}

TEST_F(FilePropertiesTest, MissingEntryLeavesPropertiesAlone) {
  FileProperties P;
  // One object goes through all three failing calls and is checked only at the end, so a write to
  // size by any of them would replace the 42.
  P.size = 42;
  EXPECT_FALSE(GetFileProperties(PathToNativeString(Dir.filePath(QStringLiteral("nothing"))), P));
  EXPECT_FALSE(GetFileProperties(PathToNativeString(QString()), P));
  // The link itself exists here, but its target does not: the call has to fail rather than fall
  // back to describing the link.
  const QString Dangling = Dir.filePath(QStringLiteral("dangling"));
  ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(Dangling).constData()), 0);
  EXPECT_FALSE(GetFileProperties(PathToNativeString(Dangling), P));
  EXPECT_EQ(P.size, 42);
}

TEST_F(FilePropertiesTest, FailureSaysWhy) {
  const QString Loop = Dir.filePath(QStringLiteral("loop"));
  // A relative target is resolved from the link's own folder, so this link leads back to itself
  // and resolving it ends in ELOOP.
  ASSERT_EQ(::symlink("loop", QFile::encodeName(Loop).constData()), 0);
  const struct {
    QString Path;
    int Error;
  } Cases[] = {
      {Dir.filePath(QStringLiteral("nothing")), ENOENT},
      {Loop, ELOOP},
      {Dir.filePath(QString(300, QLatin1Char('n'))), ENAMETOOLONG},
      {QString(), ENOENT},
  };
  for (const auto& C : Cases) {
    FileProperties P;
    // Starting from 0, which no case expects, means that the call itself must have stored the
    // error.
    int Error = 0;
    EXPECT_FALSE(GetFileProperties(PathToNativeString(C.Path), P, &Error));
    EXPECT_EQ(Error, C.Error) << C.Path.toStdString();
  }
}

TEST(DateTime, FileTimeConversionUsesTheOffsetOfThatMoment) {
  // The tests run with TZ=Europe/Berlin: +1 h in winter, +2 h in summer.
  const FileTime Winter = UnixTimeToFileTime(1704067200, 0);  // 2024-01-01 00:00:00 UTC
  const FileTime Summer = UnixTimeToFileTime(1719792000, 0);  // 2024-07-01 00:00:00 UTC
  // The flag selects local time: midnight UTC stays 00:00 without it and becomes 01:00 in January
  // and 02:00 in July with it. Applying today's offset to both dates would get one of them wrong.
  EXPECT_DOUBLE_EQ(FileTimeToDateTime(Winter, false), EncodeDateTime(2024, 1, 1, 0, 0, 0, 0));
  EXPECT_DOUBLE_EQ(FileTimeToDateTime(Winter, true), EncodeDateTime(2024, 1, 1, 1, 0, 0, 0));
  EXPECT_DOUBLE_EQ(FileTimeToDateTime(Summer, true), EncodeDateTime(2024, 7, 1, 2, 0, 0, 0));
  // Day 0 is 30 December 1899 and the fraction is the time of day: 1 January 1900 is two days
  // later and noon adds a half, giving 2.5.
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 12, 0, 0, 0), 2.5);
  EXPECT_EQ(DateTimeToQDateTime(EncodeDateTime(2020, 9, 3, 13, 14, 15, 0)),
            QDateTime(QDate(2020, 9, 3), QTime(13, 14, 15)));
  // On the day summer time begins the wall-clock reading stays as stored.
  EXPECT_EQ(DateTimeToQDateTime(EncodeDateTime(2024, 3, 31, 12, 0, 0, 0)).time(), QTime(12, 0));
  // This day has 25 hours in Berlin. Adding the time of day to midnight as elapsed time would read
  // 22:59:59.999, so date and time have to be set as a clock reading.
  EXPECT_EQ(DateTimeToQDateTime(EncodeDateTime(2024, 10, 27, 23, 59, 59, 999)).time(), QTime(23, 59, 59, 999));
}
