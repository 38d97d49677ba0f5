/*
 * Pop moves the text out of the back element before destroying it, avoiding a copy.
 */
#include "uStringQueue.h"

void TStringQueue::Push(const QString& S) { Items.push_front(std::make_unique<TStringObject>(S)); }

bool TStringQueue::Pop(QString& S) {
  S.clear();
  if (Items.empty()) return false;
  S = std::move(Items.back()->Text);
  Items.pop_back();
  return true;
}

void TStringQueue::Clear() { Items.clear(); }
