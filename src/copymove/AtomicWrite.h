#pragma once

#include <string>
#include <string_view>

namespace foldrune {

// Replaces the file at path by bytes in one rename: a temporary file in the same folder is
// written, flushed and renamed over the file, so the old file or the new one is there, never a
// broken one. False, with the old file untouched and no temporary file left, on failure.
bool writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace foldrune
