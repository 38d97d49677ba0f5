/*
 * Keeps one process-wide out-of-memory callback in an atomic and chooses the text that reports an
 * exception.
 */
#include "exceptions.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {
const bool kRegistered = (RegisterResourceStrings({&soutofmemory, &sunknownerror}), true);
std::atomic<OutOfMemoryCallback> Handler{nullptr};
}  // namespace

void SetOutOfMemoryHandler(OutOfMemoryCallback h) { Handler.store(h); }

OutOfMemoryCallback OutOfMemoryHandler() { return Handler.load(); }

std::string ExceptionReportText(const std::exception& e) {
  // Message() keeps the whole string, whereas text built from what() would end at an embedded NUL.
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return Translated(soutofmemory);
  return e.what();
}
