// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FileList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

#include <QtGlobal>

#include "base/LargePages.h"
#include "text/Collation.h"
#include "text/NumberFormat.h"
#include "text/RadixSort.h"
#include "text/TimeFormat.h"

namespace foldrune {

namespace {

// Rounds down for negative values too, where plain division would round towards zero: -1 gives
// -((1 + 59) / 60) = -1, -60 gives -1 and -61 gives -2. Times before the epoch thus fall into the
// right minute.
std::int64_t floorDiv60(std::int64_t a) {
    return a >= 0 ? a / 60 : -((-a + 59) / 60);
}

std::int32_t clampMinutes(std::int64_t m) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(m, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Hundredths of an hour of m minutes, rounded half away from zero, as "#0.00" shows them.
std::int64_t centiHours(std::int64_t m) {
    const std::int64_t a = m < 0 ? -m : m;
    // The integer form avoids floating point: 20 minutes give 203 / 6 = 33, shown as 0.33, and -20
    // gives -33 because the sign is put back afterwards.
    const std::int64_t c = (a * 10 + 3) / 6;  // floor(a * 100 / 60 + 0.5)
    return m < 0 ? -c : c;
}

// The number the age column shows, in hundredths: whole hours from 60 minutes on, else the
// two-decimal hours.
std::int64_t ageDisplayCenti(std::int32_t minutes) {
    // The two scales meet without overlap: 59 minutes give 98, 60 give 100, and 119 still give 100
    // because whole hours are cut, not rounded. Negative ages keep two decimals at any size, so
    // -90 gives -150.
    return minutes >= 60 ? std::int64_t{minutes} / 60 * 100 : centiHours(minutes);
}

// Sorts ids by a 64-bit key per row, keeping rows with equal keys in their order.
template <class KeyOf>
void sortByKey(std::vector<ReportList::RowId>& ids, SortOrder order, KeyOf keyOf) {
    // Inverting all bits reverses the order of unsigned keys but leaves equal keys equal. The
    // stable sort therefore keeps ties in their present order when descending too, which reversing
    // an ascending result would not.
    const std::uint64_t flip = order == SortOrder::Ascending ? 0 : ~std::uint64_t{0};
    auto rows = largeVector<KeyedRow>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        rows[i] = {static_cast<std::uint64_t>(keyOf(ids[i])) ^ flip, ids[i]};
    std::vector<KeyedRow> scratch;
    stableSortByKey(rows.data(), rows.data() + rows.size(), scratch);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ids[i] = rows[i].id;
}

}  // namespace

// The order of the columns matters: noteWidth lists its eight widths in this same order and uses
// the index as the column number.
FileList::FileList()
    : ReportList({{QT_TRANSLATE_NOOP("foldrune::Columns", "文件名")},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "大小(KB)"), Align::Right},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "创建时间"), Align::Right},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "已存在(小时)"), Align::Right},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "扩展名")},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "所在目录")},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "类型")},
                  {QT_TRANSLATE_NOOP("foldrune::Columns", "占用(KB)"), Align::Right}}) {}

std::uint32_t FileList::internKind(std::string_view ext, std::string_view type) {
    std::string key;
    key.reserve(ext.size() + 1 + type.size());
    // The zero byte between the parts keeps pairs apart that would otherwise join to the same
    // text, such as "a" with "bc" and "ab" with "c".
    key.append(ext).push_back('\0');
    key.append(type);
    if (auto it = kindIndex_.find(key); it != kindIndex_.end())
        return it->second;
    // Kind numbers have 24 bits in a row; past that (never met in practice) kinds share the last.
    if (kinds_.size() >= (1u << 24) - 1)
        return static_cast<std::uint32_t>(kinds_.size() - 1);
    const auto id = static_cast<std::uint32_t>(kinds_.size());
    // A new kind starts with image 0, no icon; kindsInto takes that as the sign to look one up.
    kinds_.push_back({std::string(ext), std::string(type), 0});
    kindIndex_.emplace(std::move(key), id);
    return id;
}

std::size_t FileList::appendScan(ScanResult& result, std::span<const std::uint32_t> kindOf,
                                 std::int64_t now) {
    // The roots are taken out first because their number decides the path: with a single root
    // there was one walk, and appendRecords then skips the check for folders met twice. They are
    // recorded only if the scan added rows.
    const std::vector<fs::ScanRoot> roots = std::move(result.roots);
    const std::size_t added = appendRecords(result, kindOf, now, roots.size() == 1);
    if (added > 0)
        addRoots(roots);
    return added;
}

std::size_t FileList::appendRecords(ScanResult& result, std::span<const std::uint32_t> kindOf,
                                    std::int64_t now, bool oneWalk) {
    const std::size_t n = result.records.size();
    if (n == 0)
        return 0;
    // Ages are differences between whole wall-clock minutes, so now is cut to its minute once here
    // and kept with the batch.
    const std::int64_t nowMinute = floorDiv60(localWallSeconds(now));
    beginBatch();
    std::size_t added = 0;
    // reserveRow gives the id the next row will get, so 0 means the list has no rows yet.
    // eachFolderOnce builds a set of folder texts and is tested last, so it runs only when several
    // walks went into an empty list.
    if (reserveRow() == 0 && (oneWalk || eachFolderOnce(result))) {
        // A fresh list and no folder twice: every key is new (a folder's files have distinct
        // names), and the result's storage becomes the list's.
        rows_ = std::move(result.records);
        names_ = std::move(result.names);
        folders_ = std::move(result.folders);
        runs_ = std::move(result.folderRuns);
        used_ = std::move(result.used);
        batches_.assign(1, Batch{0, nowMinute});
        lastRun_ = 0;
        // Until here kind is an index into the result's kinds; this replaces it by the list's own
        // number. It must happen once per row, and before the widths are noted, since they look
        // the kind up in kinds_.
        for (std::size_t i = 0; i < n; ++i)
            setKind(rows_[i], kindOf[rows_[i].kind]);
        // When no row could be committed, the storage just taken over is dropped again, so no
        // records stay behind without rows in the list, and 0 is returned.
        if (commitRowsWithNewKeys(n) == 0) {
            releaseAll();
        } else {
            noteWidthsOfOneBatch();
            added = n;
        }
    } else {
        added = appendEach({result.records, result.names, result.folders, result.folderRuns, result.used},
                           kindOf, nowMinute);
    }
    endBatch();
    return added;
}

// The general path: copies the source row by row behind the existing rows. Folder text, name,
// record and run are added first, because the key is read from them, and are taken back if the key
// turns out to be held already. The source is not changed.
std::size_t FileList::appendEach(const RowSource& from, std::span<const std::uint32_t> kindOf,
                                 std::int64_t nowMinute) {
    const std::size_t n = from.records.size();
    reserveRows(n);
    rows_.reserve(rows_.size() + n);
    names_.reserve(from.names.bytes());
    if (const RowId first = reserveRow(); !batches_.empty() && batches_.back().first == first) {
        batches_.back().nowMinute = nowMinute;  // the last batch added no row
    } else {
        batches_.push_back({first, nowMinute});
    }
    std::uint32_t sourceFolder = FolderTexts::kFull;  // the source's folder being copied
    std::uint32_t folderAt = FolderTexts::kFull;      // its copy here
    bool folderUsed = true;
    // A folder text is copied before it is known whether any of its rows will stay. If each of
    // them was a duplicate, the text is cut off again; this works because it is still the last one
    // added, so the call has to come before the next add and once after the loop.
    auto dropUnusedFolder = [&] {
        if (!folderUsed && folderAt != FolderTexts::kFull)
            folders_.truncate(folderAt);
    };
    std::string folderText;
    const FolderRun* run = from.runs.begin();
    const FolderRun* const runsEnd = from.runs.end();
    std::size_t added = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const FileRecord& rec = from.records[i];
        // Moves on to the run that holds record i. With runs starting at 0, 3 and 5, records 0 to
        // 2 stay in the first run and record 3 steps to the second; the last run reaches to the
        // end of the records.
        while (run + 1 < runsEnd && run[1].first <= i)
            ++run;
        if (run->folder != sourceFolder) {
            dropUnusedFolder();
            sourceFolder = run->folder;
            from.folders.text(run->folder, folderText);
            folderAt = folders_.add(folderText);
            folderUsed = false;
        }
        // With no room for the folder text, the records of this folder are left out and the loop
        // goes on with the next folder.
        if (folderAt == FolderTexts::kFull)
            continue;
        const std::uint32_t nameAt = names_.add(from.names.at(rec.name));
        if (nameAt == StringPool::kFull)
            continue;

        const RowId id = reserveRow();
        // rows_ is indexed by row id, so its size must equal id before the push; otherwise the
        // record would land under another row's id.
        if (rows_.size() != id)
            rows_.resize(id);
        FileRecord row = rec;
        row.name = nameAt;
        setKind(row, kindOf[rec.kind]);
        rows_.push_back(row);
        // The row's folder must be known before its key is.
        const bool newRun = runs_.empty() || runs_.back().folder != folderAt;
        // A run covers neighbouring rows of one folder, so an entry is added only when the folder
        // changes. newRun is remembered because a rejected row must take back just the run it
        // opened.
        if (newRun)
            runs_.push_back({id, folderAt});
        const std::size_t pos = commitRow(id, true);
        if (pos == 0) {  // the list already holds this file
            // Undoes the additions for this row. The folder text stays for now, since a later
            // record of the same folder may still need it.
            rows_.pop_back();
            names_.truncate(nameAt);
            if (newRun)
                runs_.pop_back();
            continue;
        }
        folderUsed = true;
        // Copied only once the row is accepted, so a duplicate needs no undoing here, and before
        // noteWidth, which reads the row's used space.
        if (rec.flags & UsedSpace::kBits)
            used_.copy(from.used, static_cast<std::uint32_t>(i), id, rec.flags);
        noteWidth(id);
        ++added;
    }
    dropUnusedFolder();
    return added;
}

// Moves the storage when this list is unused and otherwise copies the rows through appendEach.
// Kinds in the staged rows are numbers of the staged list, so kindMap needs an entry for each of
// them. Returns the number of rows added and leaves staged cleared, except that an empty staged
// list returns at once.
std::size_t FileList::takeRows(FileList& staged, std::span<const std::uint32_t> kindMap) {
    const std::size_t n = staged.rows_.size();
    if (n == 0)
        return 0;
    beginBatch();
    std::size_t added = 0;
    if (unused()) {
        takeRowsOf(staged);
        rows_ = std::move(staged.rows_);
        names_ = std::move(staged.names_);
        folders_ = std::move(staged.folders_);
        runs_ = std::move(staged.runs_);
        used_ = std::move(staged.used_);
        batches_ = std::move(staged.batches_);
        lastRun_ = 0;
        // Moving an array of plain values would leave them in place, so exchange empties the
        // staged side explicitly.
        widest_ = std::exchange(staged.widest_, {});
        roots_ = std::move(staged.roots_);
        // Same translation as in appendRecords, this time from the staged list's numbers to this
        // list's.
        for (std::size_t id = 0; id < n; ++id)
            setKind(rows_[id], kindMap[rows_[id].kind]);
        added = count();
    } else {
        // The staged rows keep the minute they were built at, so their ages count from the scan
        // and not from the time of this call. Taking the front batch presumes that staged was
        // filled by one scan.
        added = appendEach({staged.rows_, staged.names_, staged.folders_, staged.runs_, staged.used_},
                           kindMap, staged.batches_.front().nowMinute);
        if (added > 0)
            addRoots(staged.roots_);
    }
    // Must come after appendEach, which reads the staged storage by reference.
    staged.clear();
    endBatch();
    return added;
}

std::uint32_t FileList::folderOf(RowId id) const {
    // Rows are mostly read in runs of neighbours: the run found last is tried first.
    const std::size_t runs = runs_.size();
    // The hint is atomic because this const method may run on several threads. Relaxed order is
    // enough: the value is checked against runs_ before use, so a stale one costs a search and not
    // a wrong folder.
    const std::size_t last = lastRun_.load(std::memory_order_relaxed);
    if (last < runs && runs_[last].first <= id && (last + 1 == runs || id < runs_[last + 1].first))
        return runs_[last].folder;
    const FolderRun* run = runOf(runs_.begin(), runs_.end(), id);
    lastRun_.store(static_cast<std::size_t>(run - runs_.begin()), std::memory_order_relaxed);
    return run->folder;
}

std::int32_t FileList::ageOf(RowId id) const {
    // upper_bound finds the first batch starting after id, so the one before it holds the row.
    // With batches starting at 0 and 500, row 499 belongs to the first and row 500 to the second.
    const auto batch = std::upper_bound(batches_.begin(), batches_.end(), id,
                                        [](RowId v, const Batch& b) { return v < b.first; });
    // Both times are cut to the minute before subtracting: a file created at 10:00:59 has age 1 at
    // 10:01:00.
    return clampMinutes((batch - 1)->nowMinute - floorDiv60(localWallSeconds(rows_[id].created)));
}

namespace {

// The length of an age's text: whole hours from one hour on; below that hours with two decimals,
// and a minus sign for times after now.
std::uint64_t ageWidth(std::int32_t age) {
    auto digits = [](std::uint64_t v) {
        std::uint64_t n = 1;
        for (; v >= 10; v /= 10)
            ++n;
        return n;
    };
    if (age >= 60)
        return digits(static_cast<std::uint64_t>(age) / 60);
    // From 0 to 59 minutes the text runs from 0.00 to 0.98, four characters in each case.
    if (age >= 0)
        return 4;
    // The extra four are the minus sign, the point and two decimals: -90 minutes show as -1.50,
    // one digit plus 4. Widening before the negation keeps the smallest 32-bit value from
    // overflowing.
    return digits(static_cast<std::uint64_t>(-static_cast<std::int64_t>(age)) / 60) + 4;
}

}  // namespace

void FileList::noteWidth(RowId id) {
    const FileRecord& r = rows_[id];
    // Widths in bytes of text, or for numbers a value that grows with the length of their text.
    const std::uint64_t widths[8] = {std::strlen(names_.c_str(r.name)),
                                     r.size,
                                     1,
                                     ageWidth(ageOf(id)),
                                     kinds_[r.kind].ext.size(),
                                     folders_.length(folderOf(id)),
                                     kinds_[r.kind].type.size(),
                                     usedOf(id)};
    for (std::size_t c = 0; c < widest_.size(); ++c) {
        // Only a greater width replaces the holder, so the earliest of equally wide rows stays.
        // The test for kNoRow lets a first row of width 0, such as an empty extension, be recorded
        // too.
        if (widest_[c].id == kNoRow || widths[c] > widest_[c].width)
            widest_[c] = {widths[c], id};
    }
}

// Finds the widths noteWidth would find row by row, with less work: kinds are measured once each,
// folders once per run, and ages for two rows. It needs a single batch, because only with one
// common now does the order of creation times give the order of ages.
void FileList::noteWidthsOfOneBatch() {
    widest_ = {};
    const std::size_t n = rows_.size();
    if (n == 0)
        return;
    auto offer = [this](int column, std::uint64_t width, RowId id) {
        Widest& w = widest_[static_cast<std::size_t>(column)];
        // Offers do not arrive in row order, so a tie goes to the lower id.
        if (w.id == kNoRow || width > w.width || (width == w.width && id < w.id))
            w = {width, id};
    };
    std::vector<RowId> firstOfKind(kinds_.size(), kNoRow);
    RowId oldest = 0, newest = 0, roundedMost = kNoRow;
    std::int64_t oldestTime = rows_[0].created, newestTime = rows_[0].created;
    std::uint64_t mostRounded = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const FileRecord& r = rows_[i];
        const auto id = static_cast<RowId>(i);
        offer(kName, std::strlen(names_.c_str(r.name)), id);
        offer(kSize, r.size, id);
        if (r.created < oldestTime) {
            oldest = id;
            oldestTime = r.created;
        }
        if (r.created > newestTime) {
            newest = id;
            newestTime = r.created;
        }
        if (firstOfKind[r.kind] == kNoRow)
            firstOfKind[r.kind] = id;
        // For rows with neither flag the used space follows from the size by rounding to blocks,
        // so the largest is tracked here. Figures stored apart are offered through mostApart at
        // the end.
        if ((r.flags & (UsedSpace::kUsedApart | UsedSpace::kNoBlocks)) == 0 &&
            (roundedMost == kNoRow || blockRounded(r.size) > mostRounded)) {
            roundedMost = id;
            mostRounded = blockRounded(r.size);
        }
    }
    offer(kCreated, 1, 0);
    // The age's text grows with its distance from now, either way: the oldest and the newest row.
    for (const RowId id : {oldest, newest})
        offer(kAge, ageWidth(ageOf(id)), id);
    for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
        if (firstOfKind[kind] != kNoRow) {
            offer(kExt, kinds_[kind].ext.size(), firstOfKind[kind]);
            offer(kType, kinds_[kind].type.size(), firstOfKind[kind]);
        }
    }
    // The rows of a run share one folder text, so its first row stands for them.
    for (const FolderRun& run : runs_)
        offer(kFolder, folders_.length(run.folder), run.first);
    if (roundedMost != kNoRow)
        offer(kUsed, mostRounded, roundedMost);
    if (const UsedSpace::Most most = used_.mostApart(); most.bytes > 0)
        offer(kUsed, most.bytes, most.id);
}

std::vector<std::size_t> FileList::widestRows() const {
    std::vector<std::size_t> positions;
    for (const Widest& w : widest_) {
        // Position 0 means there is no such row now; that column is skipped and no replacement is
        // searched. A row that is widest in several columns is returned once.
        const std::size_t pos = w.id == kNoRow ? 0 : positionOfId(w.id);
        if (pos != 0 && std::find(positions.begin(), positions.end(), pos) == positions.end())
            positions.push_back(pos);
    }
    return positions;
}

// Compares texts rather than folder numbers, since two walks may store the same path twice, as
// when one scanned folder lies inside another. A false result only sends appendRecords to the
// slower path that checks each key.
bool FileList::eachFolderOnce(const ScanResult& result) {
    std::unordered_set<std::string> seen;
    for (const FolderRun& run : result.folderRuns) {
        if (!seen.insert(result.folders.text(run.folder)).second)
            return false;
    }
    return true;
}

// Counts reserved capacity, not just the part in use, so room kept for growth shows up as well.
FileList::RowBytes FileList::rowBytesByPart() const {
    RowBytes bytes;
    bytes.records = rows_.capacity() * sizeof(FileRecord) + used_.bytes();
    bytes.names = names_.bytes();
    bytes.folders = folders_.bytes();
    bytes.runs = runs_.capacity() * sizeof(FolderRun) + batches_.capacity() * sizeof(Batch);
    for (const Kind& k : kinds_)
        bytes.kinds += sizeof(Kind) + k.ext.capacity() + k.type.capacity();
    return bytes;
}

int FileList::iconOf(RowId id) const {
    const FileRecord& r = rows_[id];
    // Depends on the row's own flag as well as on its kind: a row without kHasIcon gives 0 even if
    // its kind has an image.
    return (r.flags & kHasIcon) != 0 ? kinds_[r.kind].image : 0;
}

std::string FileList::textOf(RowId id, int col) const {
    const FileRecord& r = rows_[id];
    switch (col) {
        case kName:
            return std::string(names_.at(r.name));
        case kSize:
            return formatKB(static_cast<double>(r.size));
        case kCreated:
            return formatDateTime(r.created);
        case kAge:
            return formatAgeHours(ageOf(id));
        case kExt:
            return kinds_[r.kind].ext;
        case kFolder:
            return folders_.text(folderOf(id));
        case kType:
            return kinds_[r.kind].type;
        case kUsed:
            return formatKB(static_cast<double>(usedOf(id)));
        default:
            return {};
    }
}

std::string FileList::keyOf(RowId id) const {
    std::string key;
    return std::string(keyView(id, key));
}

// The key is the folder text followed directly by the name. The view points into scratch, so it
// ends as soon as the caller changes or reuses that string; keyOf makes a copy for that reason.
std::string_view FileList::keyView(RowId id, std::string& scratch) const {
    const FileRecord& r = rows_[id];
    folders_.text(folderOf(id), scratch);
    scratch.append(names_.at(r.name));
    return scratch;
}

// Orders as the texts would, without making them: names, folders and kinds in collated order
// (kinds and folders by the rank of their text), times by their wall-clock seconds (the text
// reads year first).
// The size and age columns order by the number their text shows, negative ages first by their
// absolute value, which is the order of the zero-padded texts a header click sorts them by.
void FileList::sortIds(int col, SortOrder order, std::vector<RowId>& ids) const {
    switch (col) {
        case kName: {
            // Collated by their sort keys, made on several threads for a long list.
            const std::vector<std::uint32_t> collated = collatedOrder(
                ids.size(), order == SortOrder::Descending,
                [this, &ids](std::size_t i, std::string& out) { out = names_.at(rows_[ids[i]].name); });
            // collated holds indexes into ids, not row ids, so the result is built in a second
            // vector while ids is still being read.
            std::vector<RowId> sorted(ids.size());
            for (std::size_t i = 0; i < collated.size(); ++i)
                sorted[i] = ids[collated[i]];
            ids = std::move(sorted);
            return;
        }
        case kSize:
            sortByKey(ids, order, [this](RowId id) { return kbHundredths(rows_[id].size); });
            return;
        case kUsed:
            sortByKey(ids, order, [this](RowId id) { return kbHundredths(usedOf(id)); });
            return;
        case kCreated:
            sortByKey(ids, order,
                      [this](RowId id) { return orderedKey(localWallSeconds(rows_[id].created)); });
            return;
        case kAge:
            // By the number shown, negative ages (created ahead of now) first.
            sortByKey(ids, order, [this](RowId id) { return orderedKey(ageDisplayCenti(ageOf(id))); });
            return;
        case kExt:
        case kType: {
            // Texts are collated once per kind and the rows are then sorted by a plain number:
            // 100,000 rows of 40 kinds need 40 texts.
            std::vector<std::string> texts;
            texts.reserve(kinds_.size());
            for (const Kind& kind : kinds_)
                texts.push_back(col == kExt ? kind.ext : kind.type);
            const std::vector<std::uint32_t> rank = collatedRanks(texts);
            sortByKey(ids, order, [&](RowId id) { return rank[rows_[id].kind]; });
            return;
        }
        case kFolder: {
            // Folder texts are shared by many rows, mostly neighbours: rank each text once.
            std::vector<std::uint32_t> offsets;
            std::uint32_t last = FolderTexts::kFull;
            for (RowId id : ids) {
                if (const std::uint32_t folder = folderOf(id); folder != last)
                    offsets.push_back(last = folder);
            }
            // Sorted and without repeats, so the place of a folder number can be found by binary
            // search. Folders met as 40, 0, 40 become {0, 40}, and a row in folder 40 takes
            // rank[1].
            std::sort(offsets.begin(), offsets.end());
            offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
            std::vector<std::string> texts(offsets.size());
            for (std::size_t i = 0; i < texts.size(); ++i)
                folders_.text(offsets[i], texts[i]);
            const std::vector<std::uint32_t> rank = collatedRanks(texts);
            std::uint32_t lastOffset = FolderTexts::kFull, lastRank = 0;
            sortByKey(ids, order, [&](RowId id) {
                const std::uint32_t offset = folderOf(id);
                // Neighbouring rows mostly share a folder, so the last rank is reused and the
                // search runs only when the folder changes.
                if (offset != lastOffset) {
                    lastOffset = offset;
                    const auto at = std::lower_bound(offsets.begin(), offsets.end(), offset);
                    lastRank = rank[static_cast<std::size_t>(at - offsets.begin())];
                }
                return lastRank;
            });
            return;
        }
        default:
            ReportList::sortIds(col, order, ids);
    }
}

// Keeps one entry per path: a root scanned again replaces its earlier entry, and a new path is
// added at the end.
void FileList::addRoots(const std::vector<fs::ScanRoot>& roots) {
    for (const fs::ScanRoot& root : roots) {
        const auto same = std::find_if(roots_.begin(), roots_.end(),
                                       [&](const fs::ScanRoot& r) { return r.path == root.path; });
        if (same == roots_.end())
            roots_.push_back(root);
        else
            *same = root;
    }
}

// kinds_ and kindIndex_ are left alone, so kind numbers handed out earlier, and the images set for
// them, stay valid after the rows are gone.
void FileList::releaseAll() {
    widest_ = {};
    roots_.clear();
    rows_.clear();
    names_.clear();
    folders_.clear();
    runs_.clear();
    used_.clear();
    batches_.clear();
    lastRun_ = 0;
}

FileList::SpaceFigures FileList::spaceFigures() const {
    // Files with other hard links are gathered by identity: counted once, freed when all their
    // links are selected rows.
    struct LinkedFile {
        std::uint64_t used = 0;
        std::uint32_t links = 0, selected = 0;
    };
    struct IdentityHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
            // Multiplying the device before mixing in the inode spreads the pairs; a plain
            // exclusive or would give the same hash to pairs with the two numbers swapped.
            return std::hash<std::uint64_t>{}(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, LinkedFile, IdentityHash> linked;
    SpaceFigures figures;
    for (std::size_t pos = 1; pos <= count(); ++pos) {
        const RowId id = idAt(pos);
        const std::uint64_t used = usedOf(id);
        const bool isSelected = selected(pos);
        // A file without other links is settled on the spot; the rest wait in the map until their
        // rows have been counted.
        if ((rows_[id].flags & UsedSpace::kLinked) == 0) {
            figures.used += used;
            figures.freedBySelection += isSelected ? used : 0;
            continue;
        }
        const UsedSpace::Linked& identity = used_.linked(id);
        LinkedFile& file = linked[{identity.device, identity.inode}];
        file.used = used;
        file.links = identity.links;
        // links is the file's own link count and selected counts rows of this list, so the two can
        // differ when a link lies outside the scanned folders.
        file.selected += isSelected ? 1 : 0;
    }
    for (const auto& [identity, file] : linked) {
        figures.used += file.used;
        // With 3 links of which 2 are in the list and selected, 2 >= 3 fails: the file adds to
        // used once but nothing to freedBySelection, because the third link still holds the data.
        figures.freedBySelection += file.selected >= file.links ? file.used : 0;
    }
    return figures;
}

}  // namespace foldrune
