// Where the files a checksum file lists are on disk, and why one could not be read. Names
// are bytes from start to end: a name that is not UTF-8 is found byte for byte, and every
// path of the check is the system's own bytes.
#pragma once

#include <string>
#include <string_view>

// The folder of the checksum file at ChecksumFilePath (bytes), for names read relative
// to the list (the window, digestor-cli --relative-to-list): its own folder, or the empty
// text (the current folder) for a file named without a folder and for "-" (standard input).
std::string ChecksumFileFolder(std::string_view checksum_file_path);

// The one mapping from a listed name to the path opened, used by every reader of lists:
// an absolute name as it is; a relative one under Folder (empty: the current folder), with
// leading "./" dropped. Nothing else changes: blanks, tabs, "*", "\" and line breaks at
// either end are part of the name, and no other spelling is tried (a list written on
// Windows with "dir\file" names a file of that name here, as for sha256sum -c), so that
// no file is ever checked but the one listed.
std::string ResolveListedName(std::string_view name, std::string_view folder);

// Why a listed file could not be read, told the way the system tells it: Missing when
// nothing is there (which --ignore-missing passes over). WorkerText is the worker's own
// message, used when the file opens now and only reading it failed.
struct ListedFileFailure {
  bool missing = false;
  std::string reason;
};
ListedFileFailure DescribeListedFileFailure(const std::string& path, std::string_view worker_text);
