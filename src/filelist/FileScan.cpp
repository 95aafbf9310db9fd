// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FileScan.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "filelist/FileTypes.h"
#include "filelist/Logging.h"
#include "text/Translate.h"
#include "walk/WalkTree.h"

#include <functional>

namespace foldrune {

namespace {

constexpr const char* kSearching = QT_TRANSLATE_NOOP("foldrune::Walks", "搜索目录：");

// The text after the last "." of a name (GetExtensionName of a single level); empty without one.
std::string_view extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The kinds met by one scan, each found once per type key (the extension as written, since letter
// case may matter to the type database, and any special name patterns the name matches). Shared
// by the threads that read the scan's folders.
class ScanKinds {
  public:
    ScanKinds(FileTypes& types, std::vector<FileKind>& kinds) : types_(types), kinds_(kinds) {}

    FileTypes& types() const { return types_; }

    std::uint32_t kindOf(const std::string& key, std::string_view ext, std::string_view name) {
        std::lock_guard lock(mutex_);
        if (auto it = byTypeKey_.find(key); it != byTypeKey_.end())
            return it->second;
        const std::uint32_t kind = kindFor(ext, types_.typeFor(key, name));
        byTypeKey_.emplace(key, kind);
        return kind;
    }

  private:
    std::uint32_t kindFor(std::string_view ext, std::uint32_t type) {
        std::string lower = lowerExtension(ext);
        std::string key = lower;
        key.push_back('\0');
        key.append(std::to_string(type));
        if (auto it = byKind_.find(std::string_view(key)); it != byKind_.end())
            return it->second;
        const FileType& t = types_.type(type);
        const auto kind = static_cast<std::uint32_t>(kinds_.size());
        kinds_.push_back({std::move(lower), t.comment, t.iconName, t.genericIconName});
        byKind_.emplace(std::move(key), kind);
        return kind;
    }

    FileTypes& types_;
    std::mutex mutex_;
    std::vector<FileKind>& kinds_;  // guarded by mutex_ during the walk
    std::unordered_map<std::string, std::uint32_t> byTypeKey_;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> byKind_;
};

// The kind of each file, decided on the thread that reads its folder. Each thread keeps the
// answers it has had; usual names, which match no special pattern, are looked up by their
// extension without building a key.
class KindTagger final : public walk::FileTagger {
  public:
    explicit KindTagger(ScanKinds& kinds) : kinds_(kinds) {}

    std::uint32_t tag(std::string_view name) override {
        const std::string_view ext = extensionOf(name);
        found_.clear();
        kinds_.types().specialPatterns(name, found_);
        if (found_.empty()) {
            if (auto it = known_.find(ext); it != known_.end())
                return it->second;
        }
        std::string key = FileTypes::typeKeyOf(ext, found_);
        if (auto it = known_.find(std::string_view(key)); it != known_.end())
            return it->second;
        const std::uint32_t kind = kinds_.kindOf(key, ext, name);
        known_.emplace(std::move(key), kind);
        return kind;
    }

  private:
    ScanKinds& kinds_;
    std::vector<std::uint16_t> found_;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> known_;
};

class ScanWalk {
  public:
    ScanWalk(ScanContext& ctx, ScanResult& result)
        : ctx_(ctx), result_(result), kinds_(ctx.types ? *ctx.types : FileTypes::shared(), result.kinds) {}

    // The kinds of the files, named by the threads that read their folders (FileEntry::tag).
    std::unique_ptr<walk::FileTagger> makeTagger() { return std::make_unique<KindTagger>(kinds_); }

    // ScanFolderTree: the folder step, then its files; answers whether to walk its subfolders.
    bool visit(const walk::Folder& folder) {
        if (folder.isLink())
            return false;
        if (result_.mScanDirCount < INT32_MAX)
            ++result_.mScanDirCount;
        ctx_.progress.status(folder.status());
        ctx_.progress.counted(1, folder.fileCount());
        if (++ctx_.yieldCount > 100)
            ctx_.yieldCount = 0;
        recordFolderFiles(folder);
        return true;
    }

  private:
    // RecordFolderFiles: one record per file still present, in listing order.
    void recordFolderFiles(const walk::Folder& folder) {
        // Links were left out before; a scan sets no level limit, so an unlisted folder is one
        // that could not be read.
        if (!folder.listed()) {
            result_.unreadable.add(folder.path());
            return;
        }
        std::uint32_t folderAt = FolderTexts::kFull;
        for (std::uint32_t i = 0; i < folder.fileCount(); ++i) {
            const walk::FileEntry file = folder.file(i);
            if (file.present) {
                if (folderAt == FolderTexts::kFull)
                    folderAt = addFolderText(folder.path());
                record(file, folderAt);
            }
            if (++ctx_.yieldCount > 10) {
                ctx_.yieldCount = 0;
                if (ctx_.stop.load(std::memory_order_relaxed))
                    break;
            }
        }
    }

    std::uint32_t addFolderText(std::string_view path) {
        if (!path.empty() && path.back() == '/')
            return result_.folders.add(path);
        text_.assign(path);
        text_.push_back('/');
        return result_.folders.add(text_);
    }

    void record(const walk::FileEntry& file, std::uint32_t folderAt) {
        if (folderAt == FolderTexts::kFull)
            return;
        FileRecord r;
        r.name = result_.names.add(file.name);
        if (r.name == StringPool::kFull)
            return;
        r.size = file.info.size;
        r.created = file.info.created;
        r.kind = file.tag;
        r.flags = result_.used.note(static_cast<std::uint32_t>(result_.records.size()), file.info);
        result_.append(r, folderAt);
        result_.mScanTotalBytes += static_cast<std::uint64_t>(file.info.size);
    }

    ScanContext& ctx_;
    ScanResult& result_;
    ScanKinds kinds_;
    std::string text_;
};

}  // namespace

ScanResult 扫描文件2文件列表(const std::vector<std::string>& folders, ScanContext& ctx) {
    ScanResult result;
    ctx.yieldCount = 0;
    ctx.progress.status(translated("foldrune::ScanTexts", "开始扫描目录..."));
    walk::WalkOptions options;
    options.statFiles = true;
    options.fileNames = true;
    const std::string searching = translated("foldrune::Walks", kSearching);
    options.statusPrefix = searching;
    ScanWalk scan(ctx, result);
    options.makeTagger = [&scan] { return scan.makeTagger(); };
    std::atomic<std::uint64_t> leftOut{0};
    for (const std::string& folder : folders) {
        result.roots.push_back(fs::ScanRoot::of(folder));
        walk::leaveOutByRules(options, folder, leftOut);
        walk::walkTree(folder, options, ctx.stop, [&](const walk::Folder& f) { return scan.visit(f); });
        if (ctx.stop.load())
            break;
    }
    result.leftOut = leftOut.load();
    result.stopped = ctx.stop.load();
    qCDebug(lcScan,
            "scan of %zu folders: %zu files in %d folders, %llu entries left out by the exclusion rules, "
            "%u folders unreadable%s",
            folders.size(), result.records.size(), result.mScanDirCount,
            static_cast<unsigned long long>(result.leftOut), result.unreadable.count,
            result.stopped ? " (stopped)" : "");
    return result;
}

}  // namespace foldrune
