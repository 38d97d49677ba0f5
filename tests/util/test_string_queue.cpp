/*
 * Checks that strings leave the queue in the order they came, and that Pop on an empty queue
 * returns false and empties its argument.
 */
#include "string_queue.h"

#include <gtest/gtest.h>
#include <string>

TEST(StringQueue, FirstInFirstOut) {
  StringQueue Q;
  std::string S = "stale";
  EXPECT_FALSE(Q.Pop(S));
  EXPECT_TRUE(S.empty());
  for (const char* P : {"A", "B", "C"}) Q.Push(P);
  EXPECT_EQ(Q.Count(), 3);
  for (const char* P : {"A", "B"}) {
    ASSERT_TRUE(Q.Pop(S));
    EXPECT_EQ(S, P);
  }
  // C is still queued, so Clear has something to drop.
  Q.Clear();
  EXPECT_EQ(Q.Count(), 0);
  EXPECT_FALSE(Q.Pop(S));
}
