// SPDX-License-Identifier: GPL-3.0-or-later
#include "Manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string_view>
#include <vector>

namespace foldrune::crash {

namespace {

// The multiplication makes the order of the pieces count. std::hash promises equal results only
// within one run of the program, so compare these hashes inside one process and do not store them.
std::uint64_t mix(std::uint64_t h, std::string_view bytes) {
    return (h ^ std::hash<std::string_view>{}(bytes)) * 1099511628211ull;
}

std::uint64_t hashFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // An empty file keeps this start value, which sets it apart from the 0 of a file that could
    // not be opened.
    std::uint64_t h = 14695981039346656037ull;
    static thread_local std::vector<char> buffer(1u << 20);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        // Each read is mixed in as one piece, so changing the buffer size changes the hash of
        // files larger than it.
        h = mix(h, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    return h;
}

void walk(const std::string& folder, const std::string& prefix, Manifest& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // The names are gathered first so that the directory is closed before the descent; deep trees
    // then hold one directory handle at a time.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const Fact fact = factOf(path);
        out[prefix + name] = fact;
        if (fact.kind == 'd')
            walk(path, prefix + name + "/", out);
    }
}

}  // namespace

Fact factOf(const std::string& path) {
    struct stat st {};
    Fact fact;
    // lstat describes a link itself, so dangling links still get a fact and walk never follows a
    // link into a cycle. Only a failed lstat gives '-'.
    if (::lstat(path.c_str(), &st) != 0) {
        fact.kind = '-';
        return fact;
    }
    // A folder returns before size and times are set, so adding or removing entries inside leaves
    // its own fact unchanged.
    if (S_ISDIR(st.st_mode)) {
        fact.kind = 'd';
        return fact;
    }
    fact.size = static_cast<std::uint64_t>(st.st_size);
    fact.mtimeSec = st.st_mtim.tv_sec;
    fact.mtimeNsec = st.st_mtim.tv_nsec;
    if (S_ISLNK(st.st_mode)) {
        fact.kind = 'l';
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink writes no terminator, so n bounds the text.
        fact.hash = mix(0, std::string_view(target.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
        return fact;
    }
    fact.kind = S_ISREG(st.st_mode) ? 'f' : '?';
    fact.hash = hashFile(path);
    return fact;
}

Manifest manifestOf(const std::string& root) {
    Manifest out;
    walk(root, "", out);
    return out;
}

Manifest treeOf(const std::string& path) {
    Manifest out;
    // The path itself goes under the empty key and its contents under keys such as "/a/b", whereas
    // manifestOf gives "a/b" and no entry for the root. A file or an absent path yields this
    // single entry.
    out[""] = factOf(path);
    if (out[""].kind == 'd')
        walk(path, "/", out);
    return out;
}

std::string describe(const Fact& fact) {
    return std::string(1, fact.kind) + " size " + std::to_string(fact.size) + " hash " +
           std::to_string(fact.hash) + " mtime " + std::to_string(fact.mtimeSec) + "." +
           std::to_string(fact.mtimeNsec);
}

}  // namespace foldrune::crash
