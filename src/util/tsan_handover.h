// Hand-over points for ThreadSanitizer. Qt's libraries are not built with the sanitizer,
// and QMutex, QWaitCondition, QThread::wait and the queue of posted events synchronise
// through futexes it cannot see. Where the program relies on one of them to hand memory
// from one thread to another, the sending side announces the hand-over on an address and
// the receiving side accepts it on the same address; the sanitizer then orders what the
// sender did before the announcement before what the receiver does after the acceptance.
// Where the receiving side is not the program's to mark (every event filter reads a posted
// event before its receiver), memory that carries no data is made unseen instead.
// Without ThreadSanitizer all of this is empty.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

// Part of the sanitizer's run time, not declared by its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

inline void AnnounceHandOver(const void* Address) { __tsan_release(const_cast<void*>(Address)); }
inline void AcceptHandOver(const void* Address) { __tsan_acquire(const_cast<void*>(Address)); }

// While it lives, the memory accesses of this thread are not checked (its locks still
// count): for memory that carries no data and that Qt hands to another thread unseen.
class SanitizerIgnoreScope {
 public:
  SanitizerIgnoreScope() { __tsan_ignore_thread_begin(); }
  ~SanitizerIgnoreScope() { __tsan_ignore_thread_end(); }
  SanitizerIgnoreScope(const SanitizerIgnoreScope&) = delete;
  SanitizerIgnoreScope& operator=(const SanitizerIgnoreScope&) = delete;
};
#else
inline void AnnounceHandOver(const void*) {}
inline void AcceptHandOver(const void*) {}

class SanitizerIgnoreScope {
 public:
  SanitizerIgnoreScope() {}  // user-provided: a scope object is not an unused variable
  ~SanitizerIgnoreScope() {}
};
#endif
