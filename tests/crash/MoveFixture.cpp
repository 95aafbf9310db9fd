// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "TestDir.h"
#include "copymove/MoveRun.h"

namespace foldrune::crash {

namespace {

constexpr std::int64_t kBaseTime = 1600000000;
// A kill between a batch's copies and the removal of their sources leaves them in both places.
const std::size_t kMaxInBoth = MoveOptions{}.batchFiles;

std::string sourceName(std::size_t i) {
    char n[16];
    std::snprintf(n, sizeof n, "%04zu", i);
    switch (i % 10) {
        case 0:
            return std::string("报告") + n + ".txt";
        case 1:
            return std::string("noext") + n;
        case 2:
            return std::string("n") + n + "[002].txt";
        case 3:
            return std::string(" lead") + n + ".txt";  // arrives with its space
        default:
            return std::string("f") + n + ".bin";
    }
}

// The name the move gives a source when it is free: its own, byte for byte.
std::string targetName(const std::string& name) {
    return name;
}

// The trash folders a replaced file of the destination can go to: the test's home trash, and those
// at the top of the destination's file system.
std::vector<std::string> trashFolders(const std::string& destination) {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::vector<std::string> folders{std::string(data ? data : "") + "/Trash"};
    const std::string uid = std::to_string(::getuid());
    // The destination and the folder above it: the tests mount their file systems there. Nothing
    // higher up, which would be the machine's own.
    const std::string parent = destination.substr(0, destination.rfind('/'));
    for (const std::string& level : {destination, parent}) {
        folders.push_back(level + "/.Trash-" + uid);
        folders.push_back(level + "/.Trash/" + uid);
    }
    return folders;
}

// The hashes of every file in those trash folders.
std::unordered_set<std::uint64_t> trashedHashes(const std::string& destination) {
    std::unordered_set<std::uint64_t> hashes;
    for (const std::string& trash : trashFolders(destination)) {
        for (const auto& [name, fact] : manifestOf(trash + "/files"))
            hashes.insert(fact.hash);
    }
    return hashes;
}

// Bytes of a file: its seed first, so that no two files are alike, then a stretch of a fixed
// random block starting at a place the seed picks.
void writeFile(const std::string& path, std::size_t size, std::uint64_t seed, std::int64_t sec, long nsec) {
    static const std::string block = [] {
        std::mt19937_64 random(42);
        std::string b(1u << 16, '\0');
        for (char& c : b)
            c = static_cast<char>(random());
        return b;
    }();
    std::string bytes(size, '\0');
    for (std::size_t b = 0; b < 8 && b < size; ++b)
        bytes[b] = static_cast<char>(seed >> (8 * b));
    for (std::size_t at = 8, from = seed % 4096; at < size; from = 0) {
        const std::size_t n = std::min(size - at, block.size() - from);
        bytes.replace(at, n, block, from, n);
        at += n;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())) << path;
    const struct timespec times[2] = {{sec, nsec}, {sec, nsec}};
    ::futimens(fd, times);
    ::close(fd);
}

bool mayOverwrite(SameNamePolicy policy, const Fact& existing, const Fact& source) {
    switch (policy) {
        case SameNamePolicy::Overwrite:
            return true;
        case SameNamePolicy::OverwriteWhenSizeAndTimeMatch:
            return existing.size == source.size && existing.mtimeSec == source.mtimeSec;
        case SameNamePolicy::OverwriteWhenSizeMatches:
            return existing.size == source.size;
        default:
            return false;
    }
}

bool renames(SameNamePolicy policy) {
    return policy != SameNamePolicy::Skip && policy != SameNamePolicy::Overwrite;
}

}  // namespace

bool isTemporaryCopy(const std::string& name) {
    return name.starts_with(".foldrune-");
}

void MoveFixture::create(std::size_t count, FileSizes sizes) {
    test::removeTree(source);
    test::removeTree(destination);
    for (const std::string& trash : trashFolders(destination))
        test::removeTree(trash);
    ::mkdir(source.c_str(), 0755);
    ::mkdir(destination.c_str(), 0755);
    std::mt19937 random(static_cast<unsigned>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = sourceName(i);
        const bool large = sizes == FileSizes::Large && i % 200 == 50;
        const std::size_t size = large ? (5u << 20) + i * 13 : 16 + random() % 8000;
        const std::int64_t sec = kBaseTime + static_cast<std::int64_t>(i);
        const long nsec = static_cast<long>(i * 7919 % 1000000000);
        writeFile(source + "/" + name, size, i + 1, sec, nsec);
        const std::string target = destination + "/" + targetName(name);
        switch (i % 4) {
            case 0:  // same size and second, other bytes
                writeFile(target, size, i + 1000001, sec, nsec / 2);
                break;
            case 1:  // another size
                writeFile(target, size + 1, i + 1000001, sec, nsec);
                break;
            case 2:  // same size, another time
                writeFile(target, size, i + 1000001, sec + 100, nsec);
                break;
            default:
                break;
        }
    }
    sources = manifestOf(source);
    existing = manifestOf(destination);
}

MoveState checkMove(const MoveFixture& f) {
    MoveState state;
    std::unordered_map<std::uint64_t, std::string> byHash;
    for (const auto& [name, fact] : f.sources)
        byHash[fact.hash] = name;
    std::unordered_map<std::string, bool> inDestination;
    const Manifest now = manifestOf(f.destination);
    for (const auto& [name, fact] : now) {
        if (name.starts_with(".Trash"))
            continue;  // the trash of a destination at the top of its file system
        if (isTemporaryCopy(name)) {
            ++state.temporaries;
            continue;
        }
        const auto old = f.existing.find(name);
        if (old != f.existing.end() && old->second == fact)
            continue;
        const auto from = byHash.find(fact.hash);
        if (from == byHash.end() || f.sources.at(from->second) != fact) {
            ADD_FAILURE() << "a file under a real name holds neither a source nor its old bytes whole: "
                          << name << " " << describe(fact);
            continue;
        }
        inDestination[from->second] = true;
        if (!renames(f.policy) || old != f.existing.end()) {
            EXPECT_EQ(name, targetName(from->second)) << "a source arrived under another name";
        }
        if (old != f.existing.end()) {
            EXPECT_TRUE(mayOverwrite(f.policy, old->second, fact)) << "replaced against the policy: " << name;
            ++state.overwritten;
        }
    }
    // An existing file is in its place, or was replaced and is in the trash.
    const std::unordered_set<std::uint64_t> trashed = trashedHashes(f.destination);
    for (const auto& [name, fact] : f.existing) {
        const auto here = now.find(name);
        EXPECT_TRUE((here != now.end() && here->second == fact) || trashed.contains(fact.hash))
            << "an existing file of the destination was lost: " << name;
    }
    for (const auto& [name, fact] : f.sources) {
        const Fact here = factOf(f.source + "/" + name);
        const bool there = inDestination.contains(name);
        if (here.kind != '-') {
            EXPECT_EQ(here, fact) << "a source was changed in place: " << name;
            ++state.atSource;
            state.both += there;
        } else if (there) {
            ++state.moved;
        } else {
            ADD_FAILURE() << "a source is neither in place nor in the destination: " << name;
        }
    }
    EXPECT_LE(state.both, kMaxInBoth) << "more sources in both places than one batch of copies";
    EXPECT_LE(state.temporaries, 1u) << "more than one temporary copy";
    return state;
}

}  // namespace foldrune::crash
