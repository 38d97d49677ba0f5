// Exceptions of the program: each carries the message a user reads, which says what
// failed, on which file, and the system's reason.
#pragma once

#include "resource_text.h"

#include <exception>
#include <string>

DIGESTOR_RESOURCESTRING(soutofmemory, "uExceptions", "Out of memory");
DIGESTOR_RESOURCESTRING(sunknownerror, "uExceptions", "Unknown error");

// The message is text in UTF-8 whose file names are the system's bytes (see path_codec.h
// for how the window shows them).
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define DIGESTOR_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {                   \
   public:                                     \
    using Base::Base;                          \
  }

// File-layer errors (opening, reading, creating, writing files).
DIGESTOR_DECLARE_EXCEPTION(StreamError, Exception);
DIGESTOR_DECLARE_EXCEPTION(FileOpenError, StreamError);
DIGESTOR_DECLARE_EXCEPTION(FileCreateError, StreamError);
DIGESTOR_DECLARE_EXCEPTION(ReadError, StreamError);
DIGESTOR_DECLARE_EXCEPTION(WriteError, StreamError);
// A failing operating-system call outside the file streams.
DIGESTOR_DECLARE_EXCEPTION(OSError, Exception);

// The message of any exception: the program's own say what failed; running out of memory
// says so; another std::exception reports its what().
std::string ExceptionReportText(const std::exception& e);

// What the program does when memory runs out: digestor-cli ends with one message and
// status 1 (as coreutils' tools do); without a handler (the window) the failure is reported
// as an error of what was being done. The worker calls it when an allocation fails.
using OutOfMemoryCallback = void (*)();
void SetOutOfMemoryHandler(OutOfMemoryCallback handler);
OutOfMemoryCallback OutOfMemoryHandler();
