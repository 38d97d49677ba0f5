// A file's size, local times and attribute bits, read for the log of hashed files, in
// standard C++: the path is the system's bytes.
#pragma once

#include "file_time.h"

#include <cstdint>
#include <string>

// Attribute bits, numbered as the desktop's directory search reports them.
enum : std::uint32_t {
  faReadOnly = 0x1,
  faHidden = 0x2,
  faSysFile = 0x4,
  faVolumeId = 0x8,
  faDirectory = 0x10,
  faArchive = 0x20,
  faSymLink = 0x400,
};

struct FileProperties {
  std::int64_t size = 0;
  DateTime created = 0;   // local time; 0 when the file system keeps no birth time
  DateTime modified = 0;  // local time of the last write
  std::uint32_t attributes = 0;
  std::uint32_t mode = 0;  // st_mode of what is hashed (a link's target): type and permissions
  bool valid = false;
};

// True when the file system reported an entry for the path; properties is filled then and
// left alone otherwise. On this platform: size from stat (of the link's target, which is
// what gets hashed), Created from the birth time where the file system has one,
// attributes R (owner may not write), H (name starts with "."), D (folder) and
// L (symbolic link); the other letters stay clear. The path may be of any length. On
// false, error (when given) holds the errno that says why ("Too many levels of symbolic
// links" for a link loop; EOVERFLOW for a time the system cannot split).
bool GetFileProperties(const std::string& native, FileProperties& properties, int* error = nullptr);
