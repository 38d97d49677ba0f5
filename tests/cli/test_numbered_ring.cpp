// The ring that holds the check's lines and reads in flight: items keep their numbers and
// contents through wrapping and growing, against a deque doing the same.
#include "cli_check.h"

#include <gtest/gtest.h>
#include <deque>
#include <random>
#include <string>

namespace {

// Pushes and pops at random, more pushes than pops, so that the ring wraps many times at
// each size and grows while wrapped; every kept item is checked after each step.
TEST(NumberedRing, KeepsNumbersAndItemsThroughWrapsAndGrowth) {
  struct Case {
    std::uint64_t first;
    size_t reserved;
    int push_per_mille;
  };
  for (const Case& c : {Case{0, 0, 550}, Case{1, 16, 520}, Case{(std::uint64_t{1} << 32) - 5, 100, 600}}) {
    NumberedRing<std::string> ring(c.first);
    ring.Reserve(c.reserved);
    std::deque<std::string> model;
    std::uint64_t model_first = c.first;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
      if (model.empty() || static_cast<int>(random() % 1000) < c.push_per_mille) {
        const std::uint64_t number = model_first + model.size();
        ASSERT_EQ(ring.End(), number);
        std::string item = "item " + std::to_string(number);
        model.push_back(item);
        ASSERT_EQ(ring.Push(std::move(item)), model.back());
      } else {
        ring.PopFront();
        model.pop_front();
        ++model_first;
      }
      ASSERT_EQ(ring.First(), model_first);
      ASSERT_EQ(ring.Size(), model.size());
      ASSERT_EQ(ring.Empty(), model.empty());
      if (step % 97 != 0) continue;
      for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(ring.At(model_first + i), model[i]) << step;
      }
      EXPECT_FALSE(ring.Contains(model_first - 1));
      EXPECT_FALSE(ring.Contains(model_first + model.size()));
      if (!model.empty()) {
        EXPECT_TRUE(ring.Contains(model_first + model.size() - 1));
      }
    }
    EXPECT_GT(model.size(), 500u);  // it grew well beyond its first size
  }
}

}  // namespace
