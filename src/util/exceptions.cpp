#include "exceptions.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {
std::atomic<OutOfMemoryCallback> Handler{nullptr};
}  // namespace

void SetOutOfMemoryHandler(OutOfMemoryCallback h) { Handler.store(h); }

OutOfMemoryCallback OutOfMemoryHandler() { return Handler.load(); }

std::string ExceptionReportText(const std::exception& e) {
  std::string text = "[";
  if (auto* own = dynamic_cast<const Exception*>(&e)) {
    text.append(own->ClassName()).append("] ").append(own->Message());
    return text;
  }
  text.append(dynamic_cast<const std::bad_alloc*>(&e) ? "EOutOfMemory" : "Exception").append("] ").append(e.what());
  return text;
}
