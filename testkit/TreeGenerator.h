// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// A deterministic generator of folder trees for benchmarks and tests: the same file count and seed
// give the same tree. The shape imitates a user's folders: a few wide levels and some deep paths,
// most folders with a handful of files, a few with tens of thousands, empty folders, hidden
// entries, Chinese names and names with spaces, links to files, dangling links, links to folders
// and a link cycle. File contents are holes (files are sized, not written), so a large tree takes
// little disk space; sizes still follow a long-tailed spread.
namespace foldrune::test {

struct TreeStats {
    std::uint64_t files = 0;    // regular files created
    std::uint64_t folders = 0;  // folders created below the root
    std::uint64_t links = 0;    // symbolic links created (of every kind)
};

class TreeGenerator {
  public:
    TreeGenerator(std::uint64_t files, std::uint64_t seed, int maxDepth = 40)
        : fileTarget_(files), maxDepth_(maxDepth), rng_(seed) {}

    // Creates the tree below out (created when missing). Returns false on the first failure.
    bool make(const std::string& out, TreeStats& stats, std::string& error) {
        if (::mkdir(out.c_str(), 0755) != 0 && errno != EEXIST)
            return fail(error, "cannot create " + out);
        planFolders(out);
        for (std::size_t i = 1; i < folders_.size(); ++i) {
            if (::mkdir(folders_[i].path.c_str(), 0755) != 0)
                return fail(error, "cannot create " + folders_[i].path);
            ++stats.folders;
        }
        if (!placeFiles(stats, error))
            return false;
        return placeLinks(stats, error);
    }

  private:
    struct Folder {
        std::string path;
        int depth = 0;
        std::uint64_t files = 0;
    };

    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    double unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    static bool fail(std::string& error, std::string text) {
        error = std::move(text);
        return false;
    }

    std::string folderName(std::size_t index) {
        static const char* const kNames[] = {"src",          "docs",      "照片",  "新建文件夹",
                                             "My Documents", "备份 2023", "data",  "node_modules",
                                             "测试 数据",    "build",     "下载",  "Music Library",
                                             "lib",          "项目资料",  "cache", "视频 剪辑"};
        std::string name = kNames[below(std::size(kNames))];
        if (below(20) == 0)
            name = "." + name;
        return name + (below(2) ? " " : "_") + std::to_string(index);
    }

    std::string fileName(std::uint64_t index) {
        static const char* const kStems[] = {"file", "图片 ", "readme", "数据 报告 ",
                                             "IMG_", "notes", "备忘录", "a b c "};
        static const char* const kExts[] = {".txt",    ".jpg", "",     ".docx", ".JPG",
                                            ".tar.gz", ".md",  ".png", ".c",    ".h"};
        std::string name = kStems[below(std::size(kStems))];
        if (below(25) == 0)
            name = "." + name;
        return name + std::to_string(index) + kExts[below(std::size(kExts))];
    }

    // Folder i attaches below a recent folder (deep paths) or any folder (wide levels).
    void planFolders(const std::string& out) {
        const std::size_t count = std::max<std::uint64_t>(1, fileTarget_ / 22);
        folders_.reserve(count);
        folders_.push_back({out, 0, 0});
        for (std::size_t i = 1; i < count; ++i) {
            std::size_t parent = below(3) == 0 ? i - 1 - below(std::min<std::size_t>(i, 4)) : below(i);
            if (folders_[parent].depth >= maxDepth_)
                parent = below(std::min<std::size_t>(i, 8));
            folders_.push_back({folders_[parent].path + "/" + folderName(i), folders_[parent].depth + 1, 0});
        }
    }

    // Heavy-tailed spread: a tenth of the folders stay empty of files, a few hold tens of thousands.
    bool placeFiles(TreeStats& stats, std::string& error) {
        std::uint64_t left = fileTarget_;
        for (std::uint64_t huge = fileTarget_ / 250000; huge > 0 && left > 0; --huge) {
            std::uint64_t n = std::min<std::uint64_t>(left, 20000 + below(30000));
            folders_[below(folders_.size())].files += n;
            left -= n;
        }
        std::vector<double> cumulative;
        cumulative.reserve(folders_.size());
        double total = 0;
        for (std::size_t i = 0; i < folders_.size(); ++i) {
            total += below(10) == 0 ? 0.0 : std::floor(std::exp(unit() * 4.5));
            cumulative.push_back(total);
        }
        for (; left > 0 && total > 0; --left) {
            double x = unit() * total;
            auto it = std::upper_bound(cumulative.begin(), cumulative.end(), x);
            folders_[std::min<std::size_t>(it - cumulative.begin(), folders_.size() - 1)].files += 1;
        }
        folders_[0].files += left;
        std::uint64_t index = 0;
        for (const Folder& folder : folders_) {
            for (std::uint64_t k = 0; k < folder.files; ++k) {
                std::string path = folder.path + "/" + fileName(index++);
                int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0)
                    return fail(error, "cannot create " + path);
                off_t size = fileSize();
                bool ok = size == 0 || ::ftruncate(fd, size) == 0;
                ::close(fd);
                if (!ok)
                    return fail(error, "cannot size " + path);
                ++stats.files;
            }
        }
        return true;
    }

    off_t fileSize() {
        std::uint64_t r = below(100);
        if (r < 5)
            return 0;
        if (r < 40)
            return static_cast<off_t>(below(1024));
        if (r < 95)
            return static_cast<off_t>(below(65536));
        return static_cast<off_t>(below(10 << 20));
    }

    // Links of every kind in a few folders, and one cycle back to an ancestor.
    bool placeLinks(TreeStats& stats, std::string& error) {
        const std::size_t count = std::max<std::size_t>(4, folders_.size() / 200);
        for (std::size_t k = 0; k < count; ++k) {
            const Folder& folder = folders_[below(folders_.size())];
            const std::string at = folder.path + "/";
            std::string name = "link " + std::to_string(k);
            std::string target;
            switch (k % 4) {
                case 0:
                    target = "missing target " + std::to_string(k);  // dangling
                    break;
                case 1:
                    target = folders_[below(folders_.size())].path;  // a folder elsewhere in the tree
                    break;
                case 2:
                    target = folder.depth > 0 ? ".." : ".";  // a cycle
                    break;
                default:
                    target = "/etc/hostname";  // a file
                    break;
            }
            if (::symlink(target.c_str(), (at + name).c_str()) != 0)
                return fail(error, "cannot link " + at + name);
            ++stats.links;
        }
        return true;
    }

    std::uint64_t fileTarget_;
    int maxDepth_;
    std::mt19937_64 rng_;
    std::vector<Folder> folders_;
};

}  // namespace foldrune::test
