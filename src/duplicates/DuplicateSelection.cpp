// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/DuplicateSelection.h"

#include <sys/stat.h>

#include <algorithm>

#include "duplicates/ContentHash.h"
#include "fs/Paths.h"
#include "text/SizeFormat.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Works on the groups of a finished search: it proposes which copies to choose, finds groups
// chosen whole, sorts chosen files into removable and held ones, and builds the captions. A
// FileRef is a pair of indexes into the groups, valid only until they change, as dropGoneFiles
// changes them. Choices are turned into one mark per file, where a repeated reference does no harm
// and one out of range is ignored. Checks against the disk go through unchangedSinceSearch.
// Nothing here deletes a file; that is left to the caller.
std::vector<std::vector<bool>> chosenMarks(const std::vector<DuplicateGroup>& groups,
                                           const std::vector<FileRef>& chosen) {
    std::vector<std::vector<bool>> marks(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        marks[g].assign(groups[g].files.size(), false);
    for (const FileRef& r : chosen) {
        if (r.group < marks.size() && r.file < marks[r.group].size())
            marks[r.group][r.file] = true;
    }
    return marks;
}

// The conversion to double is exact up to 2^53 bytes; larger totals are rounded.
std::string sizeText(std::uint64_t bytes) {
    return 格式化文件大小(static_cast<double>(bytes));
}

}  // namespace

std::vector<FileRef> allButOne(const std::vector<DuplicateGroup>& groups, KeepRule keep) {
    std::vector<FileRef> out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& files = groups[g].files;
        std::size_t kept = 0;
        for (std::size_t f = 1; f < files.size(); ++f) {
            const std::int64_t t = files[f].stamp.modifiedNs, best = files[kept].stamp.modifiedNs;
            // The comparison is strict, so among equal times the earliest file in the group stays.
            // With times 5, 9, 9 and Newest, file 1 is kept and files 0 and 2 are answered. Any
            // rule other than Newest keeps the oldest.
            if (keep == KeepRule::Newest ? t > best : t < best)
                kept = f;
        }
        for (std::size_t f = 0; f < files.size(); ++f) {
            if (f != kept)
                out.push_back({g, f});
        }
    }
    return out;
}

std::vector<FileRef> allInFolder(const std::vector<DuplicateGroup>& groups, const std::string& folder) {
    // The trailing slash keeps the match to whole folder names: "/a/b" takes in "/a/b/c/x" but not
    // "/a/bc/x". Files in subfolders are included, and a group lying wholly inside the folder is
    // chosen whole.
    const std::string prefix = fs::withTrailingSlash(folder);
    std::vector<FileRef> out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t f = 0; f < groups[g].files.size(); ++f) {
            if (groups[g].files[f].path.starts_with(prefix))
                out.push_back({g, f});
        }
    }
    return out;
}

std::vector<std::size_t> wholeGroupsChosen(const std::vector<DuplicateGroup>& groups,
                                           const std::vector<FileRef>& chosen) {
    const auto marks = chosenMarks(groups, chosen);
    std::vector<std::size_t> out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // all_of also holds for an empty range, so a group without files would be answered too.
        if (std::all_of(marks[g].begin(), marks[g].end(), [](bool m) { return m; }))
            out.push_back(g);
    }
    return out;
}

bool unchangedSinceSearch(const DuplicateFile& file) {
    struct stat st {};
    // lstat does not follow a link, so a link now standing at the path fails the regular file
    // test.
    if (::lstat(file.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The values must stand in the order of ContentStamp's fields. Times are whole nanoseconds: 1
    // s and 5 ns become 1,000,000,005. The change time is compared too, so a chmod or a new hard
    // link already makes the file count as changed.
    const ContentStamp now{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                           static_cast<std::uint64_t>(st.st_size),
                           st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
                           st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
    return now == file.stamp;
}

// Every valid chosen file ends up in exactly one of the two lists. The held list is appended to
// and not cleared, so the caller passes an empty one to get only this call's files.
std::vector<std::string> filesSafeToRemove(const std::vector<DuplicateGroup>& groups,
                                           const std::vector<FileRef>& chosen, bool compareBytes,
                                           const std::atomic<bool>& stop, std::vector<std::string>& held) {
    const auto marks = chosenMarks(groups, chosen);
    std::vector<std::string> out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& files = groups[g].files;
        // The copy that stays: the first file not chosen that is still as listed.
        const DuplicateFile* keeper = nullptr;
        // When no unchosen file is still as listed, keeper stays null and all chosen files of the
        // group are held.
        for (std::size_t f = 0; f < files.size() && !keeper; ++f) {
            if (!marks[g][f] && unchangedSinceSearch(files[f]))
                keeper = &files[f];
        }
        for (std::size_t f = 0; f < files.size(); ++f) {
            if (!marks[g][f])
                continue;
            const DuplicateFile& file = files[f];
            // The cheap tests come first, so the files are read in full only when everything else
            // agrees. Once stop is raised the remaining chosen files are held, and sameBytes
            // answers false when it is interrupted.
            const bool safe = keeper && !stop.load(std::memory_order_relaxed) && unchangedSinceSearch(file) &&
                              (!compareBytes || sameBytes(file.path, keeper->path, stop));
            (safe ? out : held).push_back(file.path);
        }
    }
    return out;
}

// Answers only the files that changed or vanished. In a group of three with two gone it counts 2;
// the lone survivor leaves with its group but is not counted.
std::size_t dropGoneFiles(std::vector<DuplicateGroup>& groups) {
    std::size_t dropped = 0;
    for (DuplicateGroup& g : groups) {
        const auto gone = std::remove_if(g.files.begin(), g.files.end(),
                                         [](const DuplicateFile& f) { return !unchangedSinceSearch(f); });
        dropped += static_cast<std::size_t>(g.files.end() - gone);
        g.files.erase(gone, g.files.end());
    }
    // Groups below two files must go: spare() subtracts one from an unsigned count, which would
    // wrap for an empty group.
    std::erase_if(groups, [](const DuplicateGroup& g) { return g.files.size() < 2; });
    return dropped;
}

std::uint64_t spareBytes(const std::vector<DuplicateGroup>& groups) {
    std::uint64_t total = 0;
    for (const DuplicateGroup& g : groups)
        total += g.spare();
    return total;
}

// Three files of 1,000 bytes are captioned with the count 3, the size of one file and 2,000 bytes
// to free.
std::string groupCaption(const DuplicateGroup& group) {
    return fillIn(translated("foldrune::DuplicateSelection", "%1 个相同的文件，每个 %2，只保留一个可腾出 %3"),
                  {std::to_string(group.files.size()), sizeText(group.size), sizeText(group.spare())});
}

std::string totalCaption(const std::vector<DuplicateGroup>& groups) {
    if (groups.empty())
        return translated("foldrune::DuplicateSelection", "没有找到重复的文件。");
    std::size_t extra = 0;
    // One file per group is not counted as extra: groups of 3 and 2 files give 2 + 1 = 3.
    for (const DuplicateGroup& g : groups)
        extra += g.files.size() - 1;
    return fillIn(
        translated("foldrune::DuplicateSelection", "共有 %1 组重复文件，多余的副本 %2 个，全部清理可腾出 %3"),
        {std::to_string(groups.size()), std::to_string(extra), sizeText(spareBytes(groups))});
}

std::string heldMessage(std::size_t held, bool compareBytes) {
    // Each text is marked where it is written, because translated() below gets a variable and Qt's
    // extraction can only collect literals.
    const char* pattern =
        compareBytes
            ? QT_TRANSLATE_NOOP(
                  "foldrune::DuplicateSelection",
                  "有 %1 个文件没有删除：它们在查找之后被改动过，或者同组已没有可保留的逐字节相同的副本。")
            : QT_TRANSLATE_NOOP("foldrune::DuplicateSelection",
                                "有 %1 个文件没有删除：它们在查找之后被改动过，或者同组已没有可保留的副本。");
    return fillIn(translated("foldrune::DuplicateSelection", pattern), {std::to_string(held)});
}

// The number filled in is one of groups, as wholeGroupsChosen lists them, not of files.
std::string wholeGroupRefusal(std::size_t groups) {
    return fillIn(translated("foldrune::DuplicateSelection",
                             "有 %1 组重复文件的所有副本都被选中了，每组至少要保留一个文件！"),
                  {std::to_string(groups)});
}

}  // namespace foldrune
