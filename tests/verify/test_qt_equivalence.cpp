// The answers the checker and the writer once took from Qt, now given in standard C++,
// compared with Qt itself over everything they cover: every code point for the printable
// characters, every locale Qt knows for the short date.
#include "printable_character.h"
#include "short_date.h"

#include <gtest/gtest.h>
#include <QChar>
#include <QDate>
#include <QLocale>

TEST(QtEquivalence, PrintableCharactersAreQCharIsPrintOverTheWholeCodeSpace) {
  // The table is Unicode 14.0's; a Qt on another version would disagree for new characters.
  ASSERT_EQ(QChar::currentUnicodeVersion(), QChar::Unicode_14_0);
  int Differences = 0;
  for (char32_t Code = 0; Code <= 0x10FFFF + 2; ++Code)
    if (IsPrintableCharacter(Code) != QChar::isPrint(Code) && ++Differences <= 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(Code);
  EXPECT_EQ(Differences, 0);
}

TEST(QtEquivalence, ShortDatesAreQLocaleShortFormatForEveryLocale) {
  // Dates whose day and month have one and two digits, and a year before 2000.
  const QDate Dates[] = {QDate(2020, 9, 3), QDate(1999, 12, 31), QDate(2031, 1, 10)};
  const QList<QLocale> All = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(All.size(), 500);
  QStringList Names{QStringLiteral("C"),           QStringLiteral("POSIX"),       QStringLiteral("de_DE.UTF-8"),
                    QStringLiteral("sr_RS@latin"), QStringLiteral("de_US.UTF-8"), QStringLiteral("xx_YY")};
  for (const QLocale& L : All) {
    Names << L.name();
    Names << L.name().section(QLatin1Char('_'), 0, 0);
  }
  int Differences = 0;
  for (const QString& Name : Names) {
    const QLocale Qt(Name);
    for (const QDate& D : Dates) {
      const std::string Ours = ShortDate(Name.toStdString(), D.year(), D.month(), D.day());
      const std::string Theirs = Qt.toString(D, QLocale::ShortFormat).toStdString();
      if (Ours != Theirs && ++Differences <= 10)
        ADD_FAILURE() << Name.toStdString() << ": " << Ours << " instead of " << Theirs;
    }
  }
  EXPECT_EQ(Differences, 0);
}

// The locale of dates is Qt's: LC_ALL, else LC_TIME, else LANG (QLocale::system() of a
// process started with each is what the writer's tests expect, see test_verification_file).
TEST(QtEquivalence, TheLocaleOfDatesIsTheFirstSetOfLcAllLcTimeAndLang) {
  const QLocale System = QLocale::system();
  const std::string Ours = ShortDate(DateLocaleName(), 2020, 9, 3);
  EXPECT_EQ(Ours, System.toString(QDate(2020, 9, 3), QLocale::ShortFormat).toStdString());
}
