// Exceptions of the program: each carries a message text and names its own type,
// so that the worker can report failures as "[TypeName] message".
#pragma once

#include <exception>
#include <string>

// The message is text in UTF-8 whose file names are the system's bytes (see path_codec.h
// for how the window shows them).
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// ReportedName is the name messages give the type ("[EReadError] ..."): logs and
// scripts read it, so it stayed what it was when the types took their present names.
#define DIGESTOR_DECLARE_EXCEPTION(Name, Base, ReportedName)                 \
  class Name : public Base {                                                 \
   public:                                                                   \
    using Base::Base;                                                        \
    const char* ClassName() const noexcept override { return ReportedName; } \
  }

// File-layer errors (opening, reading, creating, writing files).
DIGESTOR_DECLARE_EXCEPTION(StreamError, Exception, "EStreamError");
DIGESTOR_DECLARE_EXCEPTION(FileOpenError, StreamError, "EFOpenError");
DIGESTOR_DECLARE_EXCEPTION(FileCreateError, StreamError, "EFCreateError");
DIGESTOR_DECLARE_EXCEPTION(ReadError, StreamError, "EReadError");
DIGESTOR_DECLARE_EXCEPTION(WriteError, StreamError, "EWriteError");
// A failing operating-system call outside the file streams.
DIGESTOR_DECLARE_EXCEPTION(OSError, Exception, "EOSError");

// "[TypeName] message" for any exception; plain std::exception reports its what().
std::string ExceptionReportText(const std::exception& e);

// What the program does when memory runs out: digestor-cli ends with one message and
// status 1 (as coreutils' tools do); without a handler (the window) the failure is reported
// as an error of what was being done. The worker calls it when an allocation fails.
using OutOfMemoryCallback = void (*)();
void SetOutOfMemoryHandler(OutOfMemoryCallback handler);
OutOfMemoryCallback OutOfMemoryHandler();
