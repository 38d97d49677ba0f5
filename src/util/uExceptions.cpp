/*
 * Words exceptions for a report as a bracketed class name plus message, and holds the process-wide
 * out-of-memory handler in an atomic, so threads may set and fetch it concurrently.
 */
#include "uExceptions.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {
std::atomic<TOutOfMemoryHandler> Handler{nullptr};
}  // namespace

void SetOutOfMemoryHandler(TOutOfMemoryHandler H) { Handler.store(H); }

TOutOfMemoryHandler OutOfMemoryHandler() { return Handler.load(); }

QString ExceptionReportText(const std::exception& E) {
  if (auto* Own = dynamic_cast<const Exception*>(&E))
    return QStringLiteral("[") + QString::fromLatin1(Own->ClassName()) + QStringLiteral("] ") + Own->Message();
  // Tested before the general case, which would label it [Exception].
  if (dynamic_cast<const std::bad_alloc*>(&E)) return QStringLiteral("[EOutOfMemory] ") + QString::fromUtf8(E.what());
  return QStringLiteral("[Exception] ") + QString::fromUtf8(E.what());
}
