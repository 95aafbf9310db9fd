#pragma once

#include <string>
#include <string_view>

namespace foldrune {

// A path taken apart for naming its copy: the folder with its trailing "/", the base name and the
// extension (without the dot).
struct SplitPath {
    std::string folder;
    std::string base;
    std::string ext;
};

// Trims spaces off the path, splits it after its last "/" and splits the name at its last ".". An
// extension longer than 6 characters is no extension (x.backup1 is all base). Base and extension
// are trimmed of spaces; a base left empty (.bashrc) makes the whole name the base.
SplitPath SplitFilePath(std::string_view path);

// The base without a trailing numeric suffix in brackets: report[007] gives report. Unchanged when
// the base does not end with "]", the brackets hold anything but digits (spaces around them
// allowed), or nothing would remain ([007] stays [007]).
std::string StripNumberSuffix(std::string_view base);

// base + "." + ext, or base alone when ext is empty.
std::string JoinName(std::string_view base, std::string_view ext);

// The n-th numbered name (n from 1): base[001].ext ... base[999].ext, base[1000].ext and so on.
std::string NumberedName(std::string_view base, std::string_view ext, unsigned n);

}  // namespace foldrune
