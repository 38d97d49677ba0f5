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
  std::string Text = "[";
  if (auto* Own = dynamic_cast<const Exception*>(&E)) {
    Text.append(Own->ClassName()).append("] ").append(Own->Message());
    return Text;
  }
  Text.append(dynamic_cast<const std::bad_alloc*>(&E) ? "EOutOfMemory" : "Exception").append("] ").append(E.what());
  return Text;
}
