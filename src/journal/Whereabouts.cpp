// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Whereabouts.h"

#include "fs/FileSystem.h"

namespace foldrune {

namespace {

// Tells where a journalled item stands by comparing what is found at its two recorded paths with
// the identity taken when it was journalled. locate asks holdsItself about the original path and
// the more lenient holdsItOrItsCopy about the destination, then combines the two answers.
bool sameInode(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

bool holdsItself(const std::string& path, const FileIdentity& identity) {
    struct stat st {};
    return !path.empty() && fs::lstatAnyLength(path, st) && sameInode(identityOf(st), identity);
}

// The item itself, or a copy of it on another device that kept its size and modification time.
bool holdsItOrItsCopy(const std::string& path, const FileIdentity& identity) {
    struct stat st {};
    if (path.empty() || !fs::lstatAnyLength(path, st))
        return false;
    const FileIdentity there = identityOf(st);
    if (sameInode(there, identity))
        return true;
    // A copy gets an inode of its own, so size and modification time stand in for it; on the same
    // device a match in those alone does not count.
    return there.device != identity.device && there.size == identity.size &&
           there.mtimeNs == identity.mtimeNs;
}

}  // namespace

Whereabouts locate(const JournalItem& item) {
    const bool atOriginal = holdsItself(item.originalPath, item.identity);
    const bool atDestination = holdsItOrItsCopy(item.wentPath, item.identity);
    if (atOriginal && atDestination)
        return Whereabouts::AtBoth;
    if (atOriginal)
        return Whereabouts::AtOriginal;
    return atDestination ? Whereabouts::AtDestination : Whereabouts::Neither;
}

}  // namespace foldrune
