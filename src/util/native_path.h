// Reaching a path on the system whatever its length (path_at.h), and the absolute path of
// a path as the system resolves it. Paths are the system's bytes.
#pragma once

#include "path_at.h"

#include <string>

// The folder and name to pass to the *at calls for a path of any length.

// The absolute path of Path as the system resolves it: its folder through realpath (links
// and ".." as they lead on the disk, "link/.." included), its last part appended as
// given. When the folder cannot be resolved (gone, too deep), the text is made absolute
// and cleaned instead.
std::string SystemAbsolutePath(const std::string& path);

// Path with repeated slashes and "." parts dropped and every ".." taking away the part
// before it, without asking the system; no trailing slash but for "/" itself. A relative
// path keeps the ".." it begins with; "/.." is "/".
std::string CleanPath(const std::string& path);
