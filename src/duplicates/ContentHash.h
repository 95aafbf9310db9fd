// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Content hashes of files (XXH3-128) and the byte-for-byte comparison of two files.
namespace foldrune {

struct Hash128 {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// What a file was when the search listed it: a read stops when the open file is another one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
};

// The head and the tail of a file, each this long, make its partial hash; a file no longer than
// both is read whole by it.
inline constexpr std::uint64_t kEdgeBytes = 16 * 1024;

// Whether the partial hash of a file of this size already covers all its bytes.
inline bool partialCoversAll(std::uint64_t size) {
    return size <= 2 * kEdgeBytes;
}

enum class HashResult { Done, Unreadable, Changed, Stopped };

// Reads files for hashing with one buffer of large reads; one reader per thread.
class HashReader {
  public:
    HashReader();

    // The hash of the file's first and last kEdgeBytes (all of it when short). The file is opened
    // without following a link and must still be the file identified.
    HashResult partialHash(const std::string& path, const FileIdentity& id, Hash128& out);
    // The hash of all the file's bytes, read from start to end; stop is tested between reads.
    HashResult fullHash(const std::string& path, const FileIdentity& id, const std::atomic<bool>& stop,
                        Hash128& out);

    std::uint64_t bytesRead() const { return bytesRead_; }

  private:
    std::vector<unsigned char> buffer_;
    std::uint64_t bytesRead_ = 0;
};

// Whether the two files hold the same bytes, compared in full (links not followed). False when
// either cannot be read or stop is raised before the end.
bool sameBytes(const std::string& a, const std::string& b, const std::atomic<bool>& stop);

}  // namespace foldrune
