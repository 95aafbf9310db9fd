// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace foldrune {

// What to do when the destination already holds a file of the source's name: the option buttons
// Option1(1..5) of the move dialog, in this order.
enum class SameNamePolicy : int {
    Skip = 1,
    Overwrite = 2,
    Rename = 3,
    OverwriteWhenSizeAndTimeMatch = 4,
    OverwriteWhenSizeMatches = 5,
};

inline constexpr int kPolicyCount = 5;
inline constexpr SameNamePolicy kDefaultPolicy = SameNamePolicy::OverwriteWhenSizeAndTimeMatch;

// The caption of option index (1..5).
const char* policyCaption(int index);

// The policy of a stored OpIndex text; nothing when it names none of the five.
std::optional<SameNamePolicy> policyFromIndex(const std::string_view text);

// Size and modification second of a file, as compared by policies 4 and 5.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtime = 0;  // whole seconds
    bool folder = false;
};

// How one source is placed: copied under its own name (the name is free), left where it is,
// copied over the file of its name, or copied under a free numbered name.
enum class Placement { Copy, Skip, Overwrite, Rename };

// The placement under a policy; target is what holds the name in the destination, if anything.
// A folder of the name never counts as the same file, so 4 and 5 rename beside it.
Placement decidePlacement(SameNamePolicy policy, const FileStamp& source,
                          const std::optional<FileStamp>& target);

}  // namespace foldrune
