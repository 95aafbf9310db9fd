// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filelist/FileRecord.h"
#include "filelist/StringPool.h"
#include "report/ReportList.h"

namespace foldrune {

// The rows of the file list Lv1: one per file, keyed by its full path (folder text followed by the
// name), with eight columns. A row is a 24-byte record of numbers; the names sit in a pool, each
// folder's text once per run of its files, each kind of file once in a kind table (its icon is the
// kind's), and the age is counted from the creation time and the time the row's batch was built,
// so texts are made only for the rows a view shows. A row costs 24 bytes, its name, its share of
// its folder's text and run, and the list's own byte of state (plus 4 bytes of display order once
// sorted or thinned, and about 6 of key index once a key is looked up).
class FileList : public ReportList {
  public:
    enum Column : int {
        kName = 0,     // 文件名
        kSize = 1,     // 大小(KB), "#,##0.00"
        kCreated = 2,  // 创建时间, "yyyy-mm-dd hh:mm:ss"
        kAge = 3,      // 已存在(小时)
        kExt = 4,      // 扩展名
        kFolder = 5,   // 所在目录
        kType = 6,     // 类型
        kUsed = 7,     // 占用(KB): the space its blocks take, "#,##0.00"
    };

    FileList();

    // The kind table: each extension and type description once, with the image of its icon
    // (0 while it has none). Kinds are kept when rows are removed.
    std::uint32_t internKind(std::string_view ext, std::string_view type);
    std::size_t kindCount() const { return kinds_.size(); }
    const std::string& kindExt(std::uint32_t kind) const { return kinds_[kind].ext; }
    const std::string& kindType(std::uint32_t kind) const { return kinds_[kind].type; }
    int kindImage(std::uint32_t kind) const { return kinds_[kind].image; }
    void setKindImage(std::uint32_t kind, int image) { kinds_[kind].image = image; }

    // Appends one row per record of a scan, in record order, in one batch. kindOf maps the result's
    // kind indexes to this list's kinds; each row gets its kind's image as its icon. A record whose
    // key the list already holds gives no row. Ages are counted in minutes up to now (seconds since
    // the epoch). Records of one run of a folder must have distinct names, as a listing gives them.
    // Returns the number of rows added. The list may take over the result's records
    // and pools (it does when it was empty), so the result is spent afterwards.
    std::size_t appendScan(ScanResult& result, std::span<const std::uint32_t> kindOf, std::int64_t now);

    // Takes over the rows of a list built apart by appendScan (on another thread, with no
    // observer), in one batch: the outcome equals appendScan of the records it was built from.
    // kindMap maps staged's kinds to this list's. An unused list takes staged's storage, key index
    // and widest rows as they are, in one pass that sets the kinds and icons; a list holding rows
    // appends staged's rows in their order, each with a key it does not hold yet. Returns the
    // number of rows added; staged is left empty.
    std::size_t takeRows(FileList& staged, std::span<const std::uint32_t> kindMap);

    // The folders the rows were scanned under, for actions that reach their files again
    // (fs::ItemFolders); kept until the list is emptied.
    const std::vector<fs::ScanRoot>& scanRoots() const { return roots_; }

    // Row fields by position (from 1).
    std::string_view name(std::size_t pos) const { return names_.at(row(pos).name); }
    std::string folder(std::size_t pos) const { return folders_.text(folderOf(idAt(pos))); }
    std::uint64_t size(std::size_t pos) const { return row(pos).size; }
    // The bytes the file's blocks take on disk.
    std::uint64_t usedBytes(std::size_t pos) const { return usedOf(idAt(pos)); }
    std::int64_t created(std::size_t pos) const { return row(pos).created; }
    std::int32_t ageMinutes(std::size_t pos) const { return ageOf(idAt(pos)); }
    std::uint32_t kind(std::size_t pos) const { return row(pos).kind; }
    const std::string& ext(std::size_t pos) const { return kindExt(row(pos).kind); }
    // The full path, which is also the key.
    std::string path(std::size_t pos) const { return key(pos); }
    // The number of a row's folder text, and the texts by number: a question about folders is
    // answered once per folder rather than once per row.
    std::uint32_t folderNumber(std::size_t pos) const { return folderOf(idAt(pos)); }
    std::size_t folderTextCount() const { return folders_.size(); }
    std::string folderText(std::uint32_t number) const { return folders_.text(number); }

    // Bytes held for the rows (records, pools, folder runs, kinds), without the list's own tables.
    struct RowBytes {
        std::size_t records = 0, names = 0, folders = 0, runs = 0, kinds = 0;
        std::size_t total() const { return records + names + folders + runs + kinds; }
    };
    RowBytes rowBytesByPart() const;

    // The space the rows' files take on disk, a file with several hard links among the rows counted
    // once; and the space deleting the selected rows would free: a file frees its blocks only when
    // every one of its hard links is selected.
    struct SpaceFigures {
        std::uint64_t used = 0;
        std::uint64_t freedBySelection = 0;
    };
    SpaceFigures spaceFigures() const;
    std::size_t rowBytes() const { return rowBytesByPart().total(); }

    // Positions of the rows with the longest text of each column among the rows added since the
    // list was last emptied (by byte length; the largest size; the longest age text), so column
    // widths can fit the widest cell of a million rows by measuring a handful. Rows removed since
    // are left out.
    std::vector<std::size_t> widestRows() const override;

  protected:
    int iconOf(RowId id) const override;
    std::string textOf(RowId id, int col) const override;
    std::string keyOf(RowId id) const override;
    std::string_view keyView(RowId id, std::string& scratch) const override;
    void sortIds(int col, SortOrder order, std::vector<RowId>& ids) const override;
    void releaseAll() override;

  private:
    struct Kind {
        std::string ext;
        std::string type;
        int image = 0;
    };

    // Rows built while their kind had an icon show the kind's icon.
    static constexpr std::uint32_t kHasIcon = 1;

    const FileRecord& row(std::size_t pos) const { return rows_[idAt(pos)]; }
    // Gives a row its kind, and its kind's icon while the kind has one.
    void setKind(FileRecord& row, std::uint32_t kind) const {
        row.kind = kind;
        row.flags = (row.flags & UsedSpace::kBits) | (kinds_[kind].image > 0 ? kHasIcon : 0);
    }
    // The number of a row's folder text.
    std::uint32_t folderOf(RowId id) const;
    std::uint64_t usedOf(RowId id) const { return used_.usedBytes(id, rows_[id].size, rows_[id].flags); }
    // A row's age in minutes, up to when its batch was built.
    std::int32_t ageOf(RowId id) const;
    // True when no folder text of the result begins two runs of records (walked twice).
    static bool eachFolderOnce(const ScanResult& result);
    // Notes a new row as a candidate for widestRows().
    void noteWidth(RowId id);
    // The same for every row of a list made by one batch, a column at a time: numbers by their
    // extremes, folders by their runs, kinds by their first rows.
    void noteWidthsOfOneBatch();
    // appendScan without the roots; oneWalk: the records come from the walk of one folder, so no
    // folder text can begin two runs.
    std::size_t appendRecords(ScanResult& result, std::span<const std::uint32_t> kindOf, std::int64_t now,
                              bool oneWalk);
    // Rows to copy from, kept as this list keeps its own: a scan's records or a staged list's rows.
    struct RowSource {
        const PodBuffer<FileRecord>& records;
        const StringPool& names;
        const FolderTexts& folders;
        const PodBuffer<FolderRun>& runs;  // by record index
        const UsedSpace& used;             // by record index
    };
    // Appends a row per record of from, in order, leaving out each one whose key the list holds
    // already; kindOf maps from's kinds to this list's. The rows form a batch aged up to
    // nowMinute. Returns the number of rows added. Inside beginBatch/endBatch.
    std::size_t appendEach(const RowSource& from, std::span<const std::uint32_t> kindOf,
                           std::int64_t nowMinute);
    // Keeps the roots of a scan; a root scanned again is kept as it was found last.
    void addRoots(const std::vector<fs::ScanRoot>& roots);

    // The rows added by one appendScan from first on, their ages counted up to nowMinute (minutes
    // on the local clock).
    struct Batch {
        RowId first = 0;
        std::int64_t nowMinute = 0;
    };

    PodBuffer<FileRecord> rows_;  // by id
    StringPool names_;
    FolderTexts folders_;
    PodBuffer<FolderRun> runs_;  // by id
    UsedSpace used_;             // by id, for rows flagged so
    // The run folderOf found last; atomic, since an export reads rows on the worker while the view
    // paints them.
    mutable std::atomic<std::size_t> lastRun_{0};
    std::vector<Batch> batches_;
    std::vector<Kind> kinds_;
    std::unordered_map<std::string, std::uint32_t> kindIndex_;  // ext + '\0' + type
    struct Widest {
        std::uint64_t width = 0;
        RowId id = kNoRow;
    };
    std::array<Widest, 8> widest_{};  // by column
    std::vector<fs::ScanRoot> roots_;
};

}  // namespace foldrune
