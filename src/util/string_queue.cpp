#include "string_queue.h"

bool StringQueue::Pop(std::string& S) {
  S.clear();
  if (Items.empty()) return false;
  S = std::move(Items.front());
  Items.pop_front();
  return true;
}
