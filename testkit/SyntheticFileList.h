// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/FileList.h"
#include "fs/ItemFolders.h"

// File lists made in memory, as a scan would leave them, for the space map's tests and benchmark.
namespace foldrune::test {

struct ListedFile {
    std::string path;  // the full path: the folder's text then the name
    std::uint64_t size = 0;
    std::string type;  // the 类型 column; the extension is the type's text too
};

// Appends the files to list as one scan of roots (whose paths are not looked at). Files of one
// folder must come together.
inline void appendFiles(FileList& list, const std::vector<ListedFile>& files,
                        const std::vector<std::string>& roots) {
    ScanResult r;
    std::vector<std::uint32_t> kindOf;
    std::vector<std::string> kindTexts;
    std::uint32_t folder = 0;
    std::string lastFolder;
    for (const ListedFile& f : files) {
        const std::size_t slash = f.path.rfind('/');
        const std::string folderText = f.path.substr(0, slash + 1);
        if (r.folders.size() == 0 || folderText != lastFolder) {
            folder = r.folders.add(folderText);
            lastFolder = folderText;
        }
        std::uint32_t kind = 0;
        while (kind < kindTexts.size() && kindTexts[kind] != f.type)
            ++kind;
        if (kind == kindTexts.size()) {
            kindTexts.push_back(f.type);
            r.kinds.push_back({f.type, f.type, "", ""});
            kindOf.push_back(list.internKind(f.type, f.type));
        }
        FileRecord rec;
        rec.size = f.size;
        rec.created = 1'700'000'000;
        rec.name = r.names.add(std::string_view(f.path).substr(slash + 1));
        rec.kind = kind & 0xFFFFFFu;
        r.append(rec, folder);
    }
    for (const std::string& root : roots)
        r.roots.push_back(fs::ScanRoot::unchecked(root));
    list.appendScan(r, kindOf, 1'700'000'000);
}

// A seeded list of files under root ("/data/" say): folders three levels deep, 1 to 60 files
// each, sizes with a long tail (most a few KB, a few of hundreds of MB), over 40 types.
inline void appendSyntheticScan(FileList& list, std::size_t files, std::uint64_t seed,
                                const std::string& root) {
    std::mt19937_64 rng(seed);
    ScanResult r;
    std::vector<std::uint32_t> kindOf;
    for (int k = 0; k < 40; ++k) {
        const std::string ext = "e" + std::to_string(k);
        r.kinds.push_back({ext, "类型" + ext, "", ""});
        kindOf.push_back(list.internKind(ext, "类型" + ext));
    }
    std::lognormal_distribution<double> sizeOf(9.0, 2.5);
    std::uniform_int_distribution<int> perFolder(1, 60), kindPick(0, 39), fanout(0, 19);
    std::size_t made = 0, folderNo = 0;
    while (made < files) {
        const std::size_t n = std::min<std::size_t>(files - made, static_cast<std::size_t>(perFolder(rng)));
        const std::string folderText = root + "a" + std::to_string(folderNo % 20) + "/b" +
                                       std::to_string(fanout(rng)) + "/c" + std::to_string(folderNo) + "/";
        const std::uint32_t folder = r.folders.add(folderText);
        for (std::size_t i = 0; i < n; ++i) {
            const int kind = (kindPick(rng) * kindPick(rng)) % 40;  // a few types hold most files
            FileRecord rec;
            rec.size = static_cast<std::uint64_t>(std::min(sizeOf(rng), 4e11));
            rec.created = 1'700'000'000;
            rec.name = r.names.add("file" + std::to_string(made + i) + ".e" + std::to_string(kind));
            rec.kind = static_cast<std::uint32_t>(kind) & 0xFFFFFFu;
            r.append(rec, folder);
        }
        made += n;
        ++folderNo;
    }
    r.roots.push_back(fs::ScanRoot::unchecked(root));
    list.appendScan(r, kindOf, 1'700'000'000);
}

}  // namespace foldrune::test
