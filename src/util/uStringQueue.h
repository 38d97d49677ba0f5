// Heap-held strings and a first-in first-out list of them (not thread-safe by itself;
// the worker's file queue wraps it in a lock).
#pragma once

#include <QString>
#include <deque>
#include <memory>

class TStringObject {
 public:
  explicit TStringObject(QString AText = {}) : Text(std::move(AText)) {}
  QString Text;
};

class TStringQueue {
 public:
  // Inserts S at the front; Pop takes from the back, which makes the list FIFO.
  void Push(const QString& S);
  // S becomes empty; with an element left, S takes the oldest text and the result is true.
  bool Pop(QString& S);
  void Clear();
  int Count() const { return static_cast<int>(Items.size()); }

 private:
  std::deque<std::unique_ptr<TStringObject>> Items;
};
