/*
 * Takes strings out of the queue, moving rather than copying them.
 */
#include "string_queue.h"

bool StringQueue::Pop(std::string& s) {
  s.clear();
  if (items_.empty()) return false;
  s = std::move(items_.front());
  items_.pop_front();
  return true;
}
