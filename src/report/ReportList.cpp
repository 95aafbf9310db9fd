// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportList.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "text/Collation.h"

namespace foldrune {

namespace {

// Marks a key-index slot whose row was removed. It sits one below kNoRow, so row ids have to stay
// below both values; commitRow and commitRowsWithNewKeys refuse rows that would reach it.
constexpr ReportList::RowId kTombstone = 0xFFFFFFFEu;

}  // namespace

ReportList::ReportList(std::vector<ColumnSpec> columns) : columns_(std::move(columns)) {}

ReportList::~ReportList() = default;

// States are stored by id, so a mark follows its row through a sort. The position is not checked
// here: it must be valid.
void ReportList::setChecked(std::size_t pos, bool on) {
    std::uint8_t& s = state_[idAt(pos)];
    if (((s & kChecked) != 0) == on)
        return;
    s ^= kChecked;
    notifyChanged(pos, pos);
}

void ReportList::setSelected(std::size_t pos, bool on) {
    std::uint8_t& s = state_[idAt(pos)];
    if (((s & kSelected) != 0) == on)
        return;
    s ^= kSelected;
    // Only selecting moves the current row; deselecting a row leaves it current.
    if (on)
        current_ = idAt(pos);
    if (observer_ && batchDepth_ == 0)
        observer_->selectionChanged();
}

void ReportList::selectAll(bool on) {
    for (std::size_t pos = 1; pos <= count(); ++pos) {
        std::uint8_t& s = state_[idAt(pos)];
        // Touches just the selected bit, so check marks stay. Going through positions skips the
        // ids of removed rows, whose state must stay 0 for selectedCount.
        s = on ? s | kSelected : s & ~kSelected;
    }
    if (observer_ && batchDepth_ == 0)
        observer_->selectionChanged();
}

std::vector<std::string> ReportList::checkedKeys() const {
    std::vector<std::string> keys;
    for (std::size_t pos = 1; pos <= count(); ++pos) {
        if (checked(pos))
            keys.push_back(key(pos));
    }
    return keys;
}

std::size_t ReportList::selectedCount() const {
    // A row that leaves the list leaves no state behind, so the states can be counted in the order
    // they lie in memory: the menus ask this of a million rows several times a command.
    return static_cast<std::size_t>(
        std::count_if(state_.begin(), state_.end(), [](std::uint8_t s) { return (s & kSelected) != 0; }));
}

std::size_t ReportList::currentPosition() const {
    return current_ == kNoRow ? 0 : positionOfId(current_);
}

std::size_t ReportList::selectedPosition() const {
    const std::size_t current = currentPosition();
    // currentPosition answers 0 when there is no current row, which validPosition rejects before
    // selected would index with it.
    if (validPosition(current) && selected(current))
        return current;
    for (std::size_t pos = 1; pos <= count(); ++pos) {
        if (selected(pos))
            return pos;
    }
    return 0;
}

void ReportList::setCurrentPosition(std::size_t pos) {
    // A position outside the list, 0 included, clears the current row.
    current_ = validPosition(pos) ? idAt(pos) : kNoRow;
}

std::size_t ReportList::positionOfKey(std::string_view key) const {
    RowId id = findKey(key);
    return id == kNoRow ? 0 : positionOfId(id);
}

std::size_t ReportList::positionOfId(RowId id) const {
    // In added order id 4 stands at position 5, so no search is needed.
    if (addedOrder_)
        return id < state_.size() ? static_cast<std::size_t>(id) + 1 : 0;
    // A scan of the display order: a list of a million rows keeps no second table for this.
    auto it = std::find(order_.begin(), order_.end(), id);
    return it == order_.end() ? 0 : static_cast<std::size_t>(it - order_.begin()) + 1;
}

void ReportList::remove(std::size_t pos) {
    if (!validPosition(pos))
        return;
    // Must come before the erase: while addedOrder_ holds, order_ is empty and positions are
    // computed from ids, which cannot express a gap. Removing position 2 of four rows makes order_
    // {0,1,2,3}, then {0,2,3}.
    keepOrder();
    if (observer_ && batchDepth_ == 0)
        observer_->beginRemove(pos, pos);
    // Read before the erase, after which this position belongs to the next row.
    RowId id = idAt(pos);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    detachRow(id);
    if (observer_ && batchDepth_ == 0)
        observer_->endRemove();
}

// The row must already be out of order_, because a pending key index is built later from the rows
// found there.
void ReportList::detachRow(RowId id) {
    // Comes before releaseRow, since finding the slot needs the key the subclass still holds.
    unindexKey(id);
    if (current_ == id)
        current_ = kNoRow;
    // The entry is zeroed, not erased: ids index this table, and erasing would shift every later
    // row's state.
    state_[id] = 0;
    releaseRow(id);
}

void ReportList::keepOrder() {
    if (!addedOrder_)
        return;
    // One entry per state is right only because no row has been removed while addedOrder_ is true.
    order_.resize(state_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<RowId>(i);
    addedOrder_ = false;
}

ReportList::TableBytes ReportList::tableBytes() const {
    return {state_.capacity(), order_.capacity() * sizeof(RowId), keyIndex_.capacity() * sizeof(RowId)};
}

void ReportList::clear() {
    if (observer_ && batchDepth_ == 0)
        observer_->beginReset();
    order_.clear();
    // With the states gone as well, the next row gets id 0 again, so the subclass has to drop all
    // its rows in releaseAll.
    addedOrder_ = true;
    state_.clear();
    keyIndex_.clear();
    keyedRows_ = keySlotsUsed_ = 0;
    keysPending_ = false;
    current_ = kNoRow;
    releaseAll();
    if (observer_ && batchDepth_ == 0)
        observer_->endReset();
}

void ReportList::sortByColumn(int col, SortOrder order) {
    if (col < 0 || col >= columnCount() || count() < 2)
        return;
    // The sort works on a copy, so the list keeps its old order until the observer has been told.
    // States, keys and the current row are held by id and need no change.
    std::vector<RowId> ids(count());
    for (std::size_t pos = 1; pos <= ids.size(); ++pos)
        ids[pos - 1] = idAt(pos);
    sortIds(col, order, ids);
    if (observer_ && batchDepth_ == 0)
        observer_->beginReorder();
    order_ = std::move(ids);
    addedOrder_ = false;
    if (observer_ && batchDepth_ == 0)
        observer_->endReorder();
}

void ReportList::sortIds(int col, SortOrder order, std::vector<RowId>& ids) const {
    // Each text's sort key is made once, not once per comparison; equal texts keep their order.
    const std::vector<std::uint32_t> collated =
        collatedOrder(ids.size(), order == SortOrder::Descending,
                      [this, col, &ids](std::size_t i, std::string& out) { out = textOf(ids[i], col); });
    std::vector<RowId> sorted(ids.size());
    // collated holds indexes into ids, not ids: with ids {5,7,9} and collated {2,0,1} the result
    // is {9,5,7}.
    for (std::size_t i = 0; i < collated.size(); ++i)
        sorted[i] = ids[collated[i]];
    ids = std::move(sorted);
}

// Linear probing stays short up to about 70 % full; a million keys then fit in 2^21 slots of 4 bytes.
bool ReportList::keyIndexOverFull(std::size_t slots, std::size_t size) {
    // Whole-number form of slots/size > 0.7: of 16 slots, 11 may be used (110 against 112) but not
    // 12 (120). A size of 0 is over full for any slot, which makes indexKey create the first
    // table.
    return slots * 10 > size * 7;
}

void ReportList::reserveRows(std::size_t more) {
    state_.reserve(state_.size() + more);
    if (!addedOrder_)
        order_.reserve(order_.size() + more);
    // The index is rebuilt when it would pass 70 % full; room for every new key avoids that.
    if (more > 0 && !keysPending_ && keyIndexOverFull(keySlotsUsed_ + more + 1, keyIndex_.size())) {
        // Sized from live keys, as a rebuild drops tombstones. For 100 new keys in an empty index
        // this gives 101 * 10 / 7 + 1 = 145 slots, where 101 used slots still pass the 70 % test.
        rebuildKeyIndex((keyedRows_ + more + 1) * 10 / 7 + 1);
    }
}

void ReportList::beginBatch() {
    // Batches nest: only the outermost one reports, and the other notifications are held back
    // while the depth is above 0.
    if (batchDepth_++ == 0 && observer_)
        observer_->beginReset();
}

void ReportList::endBatch() {
    // An end without a matching begin is ignored, so the depth cannot go below 0.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && observer_)
        observer_->endReset();
}

// The subclass must have stored the row under id already, because the key is read back through
// keyView before the row counts as part of the list.
std::size_t ReportList::commitRow(RowId id, bool hasKey) {
    // Ids are indexes into state_, so rows have to be committed one by one in the order they were
    // reserved.
    if (id != state_.size())
        throw std::logic_error("ReportList::commitRow out of order");
    if (state_.size() >= kTombstone)
        return 0;
    if (hasKey) {
        std::string scratch;
        const std::string_view key = keyView(id, scratch);
        const std::size_t hash = hashKey(key);
        // The look-up may first index pending keys. It goes by count(), which does not include
        // this row yet, so the row cannot be taken for its own duplicate.
        if (findKey(key, hash) != kNoRow)
            return 0;
        indexKey(id, hash);
    }
    // A new row goes to the end, also in a sorted list.
    std::size_t pos = count() + 1;
    if (observer_ && batchDepth_ == 0)
        observer_->beginInsert(pos, pos);
    state_.push_back(0);
    if (!addedOrder_)
        order_.push_back(id);
    if (observer_ && batchDepth_ == 0)
        observer_->endInsert();
    return pos;
}

std::size_t ReportList::commitRowsWithNewKeys(std::size_t n) {
    const std::size_t first = state_.size();
    // Refuses the whole block when its ids would run into the reserved values; nothing has been
    // changed by then.
    if (n == 0 || first + n >= kTombstone)
        return 0;
    // The keys are indexed when one is first looked up.
    keysPending_ = true;
    // Called after keysPending_ is set, so it makes room for states and order but leaves the index
    // alone, which will be built whole at the first look-up.
    reserveRows(n);
    const std::size_t pos = count() + 1;
    if (observer_ && batchDepth_ == 0)
        observer_->beginInsert(pos, pos + n - 1);
    // The new states are zero: neither checked nor selected.
    state_.resize(first + n);
    if (!addedOrder_) {
        for (std::size_t i = 0; i < n; ++i)
            order_.push_back(static_cast<RowId>(first + i));
    }
    if (observer_ && batchDepth_ == 0)
        observer_->endInsert();
    return pos;
}

// Check marks, selection and the current row come along, since they are held by id. The subclass
// has to move its own rows too, as replaceRows does, or the ids would point at nothing.
void ReportList::takeRowsOf(ReportList& other) {
    state_ = std::move(other.state_);
    order_ = std::move(other.order_);
    addedOrder_ = std::exchange(other.addedOrder_, true);
    keyIndex_ = std::move(other.keyIndex_);
    keyedRows_ = std::exchange(other.keyedRows_, 0);
    keySlotsUsed_ = std::exchange(other.keySlotsUsed_, 0);
    keysPending_ = std::exchange(other.keysPending_, false);
    current_ = std::exchange(other.current_, kNoRow);
    // A moved-from vector has no promised content, so the tables are emptied explicitly to agree
    // with the counters reset above.
    other.state_.clear();
    other.order_.clear();
    other.keyIndex_.clear();
}

void ReportList::notifyChanged(std::size_t first, std::size_t last) {
    if (observer_ && batchDepth_ == 0)
        observer_->rowsChanged(first, last);
}

std::size_t ReportList::hashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

ReportList::RowId ReportList::findKey(std::string_view key, std::size_t hash) const {
    // Even a const look-up may therefore write the index, which is why its members are mutable.
    indexPendingKeys();
    if (keyIndex_.empty())
        return kNoRow;
    std::string scratch;
    for (std::size_t i = slotOf(hash);; i = nextSlot(i)) {
        RowId id = keyIndex_[i];
        // An empty slot ends the probe. The fill limit keeps some slots empty, so the loop
        // terminates for a key that is not there.
        if (id == kNoRow)
            return kNoRow;
        // The tombstone test comes first because that value is no row id and must not reach
        // keyView. The full key is compared, as different keys can share a starting slot.
        if (id != kTombstone && keyView(id, scratch) == key)
            return id;
    }
}

// The caller looks the key up first: that settles pending keys and rules out a duplicate, which is
// not tested here.
void ReportList::indexKey(RowId id, std::size_t hash) {
    // Tombstones count as used because probes have to walk over them too.
    if (keyIndexOverFull(keySlotsUsed_ + 1, keyIndex_.size())) {
        // Leaves the table about half full. The first key gives 16 slots; with no removals, the
        // 12th is one too many for them and gives 24. Dropping many tombstones can also make it
        // smaller.
        rebuildKeyIndex(std::max<std::size_t>(16, (keyedRows_ + 1) * 2));
    }
    std::size_t i = slotOf(hash);
    while (keyIndex_[i] != kNoRow && keyIndex_[i] != kTombstone)
        i = nextSlot(i);
    // A reused tombstone was already counted as a used slot.
    if (keyIndex_[i] == kNoRow)
        ++keySlotsUsed_;
    keyIndex_[i] = id;
    ++keyedRows_;
}

void ReportList::unindexKey(RowId id) {
    // Pending keys are indexed later from the rows then in the list.
    if (keysPending_ || keyIndex_.empty())
        return;
    std::string scratch;
    const std::string_view key = keyView(id, scratch);
    // Rows without a key were not put in the index.
    if (key.empty())
        return;
    for (std::size_t i = slotOf(hashKey(key));; i = nextSlot(i)) {
        RowId slot = keyIndex_[i];
        if (slot == kNoRow)
            return;
        if (slot == id) {
            // Emptying the slot would cut probe chains: if two keys both start at slot 3 and lie
            // in 3 and 4, an empty slot 3 would hide the second. keySlotsUsed_ stays, as the slot
            // still lengthens probes.
            keyIndex_[i] = kTombstone;
            --keyedRows_;
            return;
        }
    }
}

void ReportList::indexPendingKeys() const {
    if (!keysPending_)
        return;
    keysPending_ = false;
    const std::size_t n = count();
    keyIndex_.clear();
    // Asks for the old table's memory back before the new one is allocated, so that the two need
    // not exist together.
    keyIndex_.shrink_to_fit();
    // For 1000 rows this is 10010 / 7 + 1 = 1431 slots, just under 70 % full, with room for one
    // more key before a rebuild.
    keyIndex_.assign(std::max<std::size_t>(16, (n + 1) * 10 / 7 + 1), kNoRow);
    keyedRows_ = keySlotsUsed_ = 0;
    // Slots are far apart in a large index; the hashes of a block are made first and its slots
    // fetched ahead, so the inserts do not wait on memory one after another.
    constexpr std::size_t kBlock = 32;
    std::size_t hashes[kBlock];
    RowId ids[kBlock];
    std::string scratch;
    for (std::size_t start = 1; start <= n; start += kBlock) {
        std::size_t block = 0;
        for (std::size_t pos = start; pos < start + kBlock && pos <= n; ++pos) {
            const RowId id = idAt(pos);
            const std::string_view key = keyView(id, scratch);
            if (key.empty())  // a row without key
                continue;
            // Entries are packed, so keyless rows leave no holes and block counts only the keys to
            // insert.
            ids[block] = id;
            hashes[block] = hashKey(key);
            __builtin_prefetch(&keyIndex_[slotOf(hashes[block])]);
            ++block;
        }
        for (std::size_t i = 0; i < block; ++i) {
            std::size_t slot = slotOf(hashes[i]);
            // The table is fresh and has no tombstones. Keys are not compared, as the caller of
            // commitRowsWithNewKeys vouches that they differ.
            while (keyIndex_[slot] != kNoRow)
                slot = nextSlot(slot);
            keyIndex_[slot] = ids[i];
        }
        keyedRows_ += block;
    }
    keySlotsUsed_ = keyedRows_;
}

// capacity must exceed the number of live keys, or the probe below would find no empty slot.
// keyedRows_ is unchanged because every live id goes back in.
void ReportList::rebuildKeyIndex(std::size_t capacity) const {
    const std::size_t size = std::max<std::size_t>(16, capacity);
    std::vector<RowId> old = std::move(keyIndex_);
    keyIndex_.assign(size, kNoRow);
    keySlotsUsed_ = 0;
    std::string scratch;
    for (RowId id : old) {
        if (id == kNoRow || id == kTombstone)
            continue;
        // The starting slot depends on the table size, so each key is hashed and placed anew.
        std::size_t i = slotOf(hashKey(keyView(id, scratch)));
        while (keyIndex_[i] != kNoRow)
            i = nextSlot(i);
        keyIndex_[i] = id;
        ++keySlotsUsed_;
    }
}

// ---------------------------------------------------------------------------------------------

bool cellNumber(std::string_view text, double& value) {
    // A size with its unit, as the size formatter writes it, counts in bytes.
    static constexpr struct {
        std::string_view suffix;
        double bytes;
    } kUnits[] = {{" Byte", 1.0}, {" KB", 1024.0}, {" MB", 1024.0 * 1024}, {" GB", 1024.0 * 1024 * 1024}};
    double unit = 1;
    for (const auto& u : kUnits) {
        // The suffixes include the space: "12KB" matches none, and then fails at the "K".
        if (text.ends_with(u.suffix)) {
            text.remove_suffix(u.suffix.size());
            unit = u.bytes;
            break;
        }
    }
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+'))
        ++i;
    double whole = 0;
    int digits = 0;
    // Commas are skipped after the first digit without checking the grouping, so "1,234" and
    // "12,34" both read as 1234.
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + (c - '0');
            ++digits;
        } else if (c != ',' || digits == 0) {
            return false;
        }
    }
    // Rejects an empty text, a lone sign and ".5", which has no digit before the point.
    if (digits == 0)
        return false;
    double fraction = 0;
    if (i < text.size()) {
        double scale = 0.1;
        // Steps over the point; a text ending there, such as "5.", is no number.
        if (++i == text.size())
            return false;
        for (; i < text.size(); ++i, scale /= 10) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return false;
            fraction += (c - '0') * scale;
        }
    }
    // The sign applies to whole and fraction together: "-1.50 KB" gives -(1 + 0.5) * 1024 = -1536.
    // value is written only on success.
    value = (negative ? -(whole + fraction) : whole + fraction) * unit;
    return true;
}

SortOrder ClickSort::click(ReportList& list, int col) {
    order_ = order_ == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    list.sortByColumn(col, order_);
    return order_;
}

std::size_t TextReportList::append(std::string text0, std::string key) {
    RowId id = reserveRow();
    const bool hasKey = !key.empty();
    Row row;
    row.texts.reserve(2);
    row.texts.push_back(std::move(text0));
    row.key = std::move(key);
    if (rows_.size() <= id)
        rows_.resize(id + 1);
    // Stored before commitRow, which reads the key from here to look for a duplicate.
    rows_[id] = std::move(row);
    std::size_t pos = commitRow(id, hasKey);
    if (pos == 0) {
        // The refused row's data goes, and the next append reserves the same id.
        rows_.resize(id);
        return 0;
    }
    // Noted only after the commit, so a refused row cannot become the widest.
    noteWidth(id, 0, rows_[id].texts[0]);
    return pos;
}

bool TextReportList::storeText(std::size_t pos, int col, std::string text) {
    if (!validPosition(pos) || col < 0 || col >= columnCount())
        return false;
    const RowId id = idAt(pos);
    std::vector<std::string>& texts = rows_[id].texts;
    const auto c = static_cast<std::size_t>(col);
    // Columns past the last one written are empty without being stored.
    if (c < texts.size() || !text.empty()) {
        if (c >= texts.size())
            texts.resize(c + 1);
        texts[c] = std::move(text);
        noteWidth(id, c, texts[c]);
    }
    return true;
}

void TextReportList::setText(std::size_t pos, int col, std::string text) {
    if (storeText(pos, col, std::move(text)))
        notifyChanged(pos, pos);
}

void TextReportList::setTexts(int col, std::vector<std::pair<std::size_t, std::string>>& cells) {
    std::size_t first = 0, last = 0;
    for (auto& [pos, text] : cells) {
        if (!storeText(pos, col, std::move(text)))
            continue;
        // Positions start at 1, so 0 means that nothing has been stored yet. The observer gets one
        // span: cells at 3 and 9 are reported as 3 to 9, with the rows between.
        first = first == 0 ? pos : std::min(first, pos);
        last = std::max(last, pos);
    }
    if (first != 0)
        notifyChanged(first, last);
}

void TextReportList::replaceRows(TextReportList& staged) {
    beginBatch();
    // Leaves this list unused, as takeRowsOf requires; the batch around it turns both steps into
    // one reset.
    clear();
    takeRowsOf(staged);
    rows_ = std::exchange(staged.rows_, {});
    widest_ = std::exchange(staged.widest_, {});
    endBatch();
}

void TextReportList::noteWidth(RowId id, std::size_t col, std::string_view text) {
    if (widest_.size() <= col)
        widest_.resize(col + 1);
    Widest& w = widest_[col];
    if (!w.known)
        return;  // the next widestRows() looks at every row
    const std::size_t width = displayWidth(text);
    // Strictly wider, so among equal widths the row noted first stays.
    if (w.id == kNoRow || width > w.width) {
        w = {width, id, true};
    } else if (w.id == id && width < w.width) {
        // The widest text itself got narrower, and another row may now be wider; finding it takes
        // a scan, which is put off until widestRows.
        w.known = false;
    }
}

std::vector<std::size_t> TextReportList::widestRows() const {
    std::vector<std::size_t> positions;
    for (std::size_t c = 0; c < widest_.size(); ++c) {
        Widest& w = widest_[c];
        if (!w.known) {
            // Resets the entry to known with no row, so the scan takes the first row even at width
            // 0. In an empty list it stays without a row and yields no position.
            w = {};
            for (std::size_t pos = 1; pos <= count(); ++pos) {
                const RowId id = idAt(pos);
                const std::vector<std::string>& texts = rows_[id].texts;
                const std::size_t width = c < texts.size() ? displayWidth(texts[c]) : 0;
                if (w.id == kNoRow || width > w.width)
                    w = {width, id, true};
            }
        }
        const std::size_t pos = w.id == kNoRow ? 0 : positionOfId(w.id);
        // One row can be the widest in several columns but is listed once.
        if (pos != 0 && std::find(positions.begin(), positions.end(), pos) == positions.end())
            positions.push_back(pos);
    }
    return positions;
}

std::unique_ptr<TextReportList> copyTexts(const ReportList& list) {
    std::vector<ColumnSpec> columns;
    for (int c = 0; c < list.columnCount(); ++c)
        columns.push_back(list.column(c));
    auto copy = std::make_unique<TextReportList>(std::move(columns));
    copy->reserveRows(list.count());
    for (std::size_t pos = 1; pos <= list.count(); ++pos) {
        // Keys are unique in the source, so no row is refused. Rows are added in display order, so
        // the copy needs no order table even when the source was sorted.
        const std::size_t at = copy->append(list.text(pos, 0), list.key(pos));
        for (int c = 1; c < list.columnCount(); ++c)
            copy->setText(at, c, list.text(pos, c));
    }
    return copy;
}

std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes (0x80 to 0xBF) match neither branch and add nothing, so each
        // character counts once, at its lead byte: "a中" is 1 + 2 = 3.
        if (c < 0x80 || (c >= 0xC0 && c < 0xE0))
            width += 1;  // ASCII, or the lead byte of a two-byte character
        else if (c >= 0xE0)
            width += 2;  // the lead byte of a character of three or four bytes
    }
    return width;
}

void TextReportList::setIcon(std::size_t pos, int image) {
    if (!validPosition(pos))
        return;
    rows_[idAt(pos)].icon = std::max(image, 0);
    notifyChanged(pos, pos);
}

void TextReportList::setDimmed(std::size_t pos, bool on) {
    if (!validPosition(pos))
        return;
    rows_[idAt(pos)].dimmed = on;
    notifyChanged(pos, pos);
}

void TextReportList::sortIds(int col, SortOrder order, std::vector<RowId>& ids) const {
    if (!column(col).numeric) {
        ReportList::sortIds(col, order, ids);
        return;
    }
    // Cells that show no number come first, among themselves by text; then the numbers by value.
    struct Keyed {
        bool isNumber;
        double value;
        // Points into rows_ or at kEmpty instead of copying; it stays valid because sorting moves
        // only the Keyed records.
        const std::string* text;
        RowId id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(ids.size());
    const auto c = static_cast<std::size_t>(col);
    static const std::string kEmpty;
    for (RowId id : ids) {
        const std::vector<std::string>& texts = rows_[id].texts;
        const std::string& text = c < texts.size() ? texts[c] : kEmpty;
        double value = 0;
        // Parsed once per row here, not in every comparison.
        const bool isNumber = cellNumber(text, value);
        keyed.push_back({isNumber, value, &text, id});
    }
    const Collation& collation = threadCollation();
    const auto less = [&collation](const Keyed& a, const Keyed& b) {
        if (a.isNumber != b.isNumber)
            return !a.isNumber;
        return a.isNumber ? a.value < b.value : collation.compare(*a.text, *b.text) < 0;
    };
    if (order == SortOrder::Ascending) {
        std::stable_sort(keyed.begin(), keyed.end(), less);
    } else {
        // Swapping the arguments, unlike reversing an ascending result, keeps equal rows in their
        // present order. Cells without a number then come last.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&](const Keyed& a, const Keyed& b) { return less(b, a); });
    }
    for (std::size_t i = 0; i < keyed.size(); ++i)
        ids[i] = keyed[i].id;
}

std::string TextReportList::textOf(RowId id, int col) const {
    const Row& row = rows_[id];
    if (col < 0 || static_cast<std::size_t>(col) >= row.texts.size())
        return {};
    return row.texts[static_cast<std::size_t>(col)];
}

void TextReportList::releaseRow(RowId id) {
    for (Widest& w : widest_) {
        // The row may be the widest of several columns; each is measured again at the next
        // widestRows.
        if (w.id == id)
            w.known = false;
    }
    Row& row = rows_[id];
    // The swap frees the memory, which clear() would keep. The Row itself stays in place, since
    // rows_ is indexed by id.
    std::vector<std::string>().swap(row.texts);
    row.key.clear();
    row.icon = 0;
    row.dimmed = false;
}

}  // namespace foldrune
