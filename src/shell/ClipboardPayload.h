// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace foldrune {

// A file URI of an absolute path, every byte outside the unreserved set and "/" percent-encoded, so
// a name that is not valid UTF-8 reaches the file manager byte for byte.
std::string fileUri(const std::string& path);

// What the clipboard offers for a paste of files as a copy: (MIME type, bytes) pairs for
// text/uri-list and the "copy" forms the common Linux file managers read.
std::vector<std::pair<std::string, std::string>> fileCopyPayload(const std::vector<std::string>& paths);

}  // namespace foldrune
