#include "uThreads.h"

#include <gtest/gtest.h>

#include <thread>

TEST(FileQueue, FifoAcrossThreads) {
  TFileQueue Q;
  std::thread Producer([&] {
    for (int I = 0; I < 10000; ++I) Q.Push(QString::number(I));
  });
  int Expected = 0;
  QString S;
  while (Expected < 10000) {
    if (Q.Pop(S)) {
      ASSERT_EQ(S.toInt(), Expected);
      ++Expected;
    }
  }
  Producer.join();
  EXPECT_EQ(Q.Count(), 0);
  Q.Push(QStringLiteral("x"));
  Q.Clear();
  EXPECT_FALSE(Q.Pop(S));
}
