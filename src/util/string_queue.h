// A first-in first-out list of strings (not thread-safe by itself; the worker's file queue
// wraps it in a lock).
#pragma once

#include <deque>
#include <string>

class StringQueue {
 public:
  // Appends S; Pop takes the oldest.
  void Push(std::string S) { Items.push_back(std::move(S)); }
  // S becomes empty; with an element left, S takes the oldest text and the result is true.
  bool Pop(std::string& S);
  void Clear() { Items.clear(); }
  int Count() const { return static_cast<int>(Items.size()); }

 private:
  std::deque<std::string> Items;
};
