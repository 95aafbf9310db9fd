// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace foldrune {

// A path taken apart for naming its copy: the folder with its trailing "/", the base name and the
// extension (without the dot). Joined again they give the name exactly, byte for byte: dot tells
// a name that ends with a dot ("a.") from one without ("a").
struct SplitPath {
    std::string folder;
    std::string base;
    std::string ext;
    bool dot = false;  // the name has a dot between base and extension (ext may be empty)
};

// Splits the path after its last "/" and the name at its last ".". An extension longer than 6
// characters is no extension (x.backup1 is all base); a base that would be empty (.bashrc) makes
// the whole name the base. Nothing is trimmed: a Linux name keeps its spaces and dots.
SplitPath SplitFilePath(std::string_view path);

// The base without a trailing numeric suffix in brackets: report[007] gives report. Unchanged when
// the base does not end with "]", the brackets hold anything but digits (spaces around them
// allowed), or nothing would remain ([007] stays [007]).
std::string StripNumberSuffix(std::string_view base);

// The name of a split path: base, then "." and the extension when the name had its dot.
std::string joinName(std::string_view base, std::string_view ext, bool dot);
std::string joinName(const SplitPath& split);

// The n-th numbered name (n from 1): base[001].ext ... base[999].ext, base[1000].ext and so on;
// the number goes before the dot, so "a." gives "a[001]." and README gives README[001].
std::string numberedName(std::string_view base, std::string_view ext, bool dot, unsigned n);

}  // namespace foldrune
