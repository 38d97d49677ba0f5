// A first-in first-out list of strings (not thread-safe by itself; the worker's file queue
// wraps it in a lock).
#pragma once

#include <deque>
#include <string>

class StringQueue {
 public:
  // Appends S; Pop takes the oldest.
  void Push(std::string s) { items_.push_back(std::move(s)); }
  // S becomes empty; with an element left, S takes the oldest text and the result is true.
  bool Pop(std::string& s);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::deque<std::string> items_;
};
