#include "uStringQueue.h"

#include <gtest/gtest.h>

TEST(StringQueue, FirstInFirstOut) {
  TStringQueue Q;
  QString S = QStringLiteral("stale");
  EXPECT_FALSE(Q.Pop(S));
  EXPECT_TRUE(S.isEmpty());
  for (const char* P : {"A", "B", "C"}) Q.Push(QString::fromLatin1(P));
  EXPECT_EQ(Q.Count(), 3);
  for (const char* P : {"A", "B"}) {
    ASSERT_TRUE(Q.Pop(S));
    EXPECT_EQ(S, QString::fromLatin1(P));
  }
  Q.Clear();
  EXPECT_EQ(Q.Count(), 0);
  EXPECT_FALSE(Q.Pop(S));
}
