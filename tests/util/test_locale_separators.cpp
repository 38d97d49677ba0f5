// The separators the window and the command line take from the current Qt locale reach
// the size and speed texts.
#include "locale_separators.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

class LocaleSeparatorsTest : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_;
};

TEST_F(LocaleSeparatorsTest, AreTheDefaultLocales) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, LocaleSeparators()), "1,024.00 GB");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, LocaleSeparators()), "1.024,00 GB");
  EXPECT_EQ(FormatSpeed(1048576, LocaleSeparators()), "1,00 MB/s");
  EXPECT_EQ(FormatFixed2(-1234.5, LocaleSeparators()), "-1.234,50");
  // Every character the locale writes, as UTF-8: Swedish groups with a non-breaking space
  // and writes its minus sign as U+2212.
  const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
  QLocale::setDefault(swedish);
  const QString expected =
      swedish.negativeSign() + QStringLiteral("1") + swedish.groupSeparator() + QStringLiteral("234,50");
  EXPECT_EQ(QString::fromStdString(FormatFixed2(-1234.5, LocaleSeparators())), expected);
  EXPECT_NE(swedish.groupSeparator(), QStringLiteral(" "));
}

}  // namespace
