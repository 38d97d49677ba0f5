#include "exceptions.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {
std::atomic<TOutOfMemoryHandler> Handler{nullptr};
}  // namespace

void SetOutOfMemoryHandler(TOutOfMemoryHandler H) { Handler.store(H); }

TOutOfMemoryHandler OutOfMemoryHandler() { return Handler.load(); }

std::string ExceptionReportText(const std::exception& E) {
  if (auto* Own = dynamic_cast<const Exception*>(&E))
    return "[" + std::string(Own->ClassName()) + "] " + Own->Message();
  if (dynamic_cast<const std::bad_alloc*>(&E)) return "[EOutOfMemory] " + std::string(E.what());
  return "[Exception] " + std::string(E.what());
}
