// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the crash checks compare a file by: its kind, bytes (size and a hash) and modification time.
namespace foldrune::crash {

struct Fact {
    char kind = '?';  // 'f' file, 'd' folder, 'l' link, '-' nothing there
    std::uint64_t size = 0;
    std::uint64_t hash = 0;  // of the bytes, or of a link's target
    std::int64_t mtimeSec = 0;
    long mtimeNsec = 0;  // files and links only; a folder's changes with its entries
    bool operator==(const Fact&) const = default;
};

// The fact of whatever stands at path, links not followed.
Fact factOf(const std::string& path);

// Every entry below root (root itself not included) by its path relative to root.
using Manifest = std::map<std::string, Fact>;
Manifest manifestOf(const std::string& root);

// The entry itself (under "") and, for a folder, everything below it (under "/" + relative path).
Manifest treeOf(const std::string& path);

std::string describe(const Fact& fact);

}  // namespace foldrune::crash
