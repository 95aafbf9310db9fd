// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune {

enum class SortOrder { Ascending, Descending };

__extension__ typedef unsigned __int128 ReportListWide;
enum class Align { Left, Right };

struct ColumnSpec {
    std::string caption;
    Align align = Align::Left;
    // The column shows numbers: a sort orders its cells by value (see cellNumber), not by text.
    bool numeric = false;
};

// The number a cell shows: an optional sign, digits with optional "," grouping, an optional "."
// and decimals ("1,234.57", "-0.10", "12"), and for a size an optional unit, counted in bytes
// ("+1.20 GB", "-350.00 MB", "0 Byte"). Nothing for any other text (an empty cell, a placeholder),
// which sorts before every number in ascending order.
bool cellNumber(std::string_view text, double& value);

// Told of every change of a ReportList, in the order a Qt item model needs. Positions are from 1.
class ReportListObserver {
  public:
    virtual ~ReportListObserver() = default;
    virtual void beginReset() {}
    virtual void endReset() {}
    virtual void beginInsert(std::size_t /*first*/, std::size_t /*last*/) {}
    virtual void endInsert() {}
    virtual void beginRemove(std::size_t /*first*/, std::size_t /*last*/) {}
    virtual void endRemove() {}
    // Texts, check marks or icons of these rows changed.
    virtual void rowsChanged(std::size_t /*first*/, std::size_t /*last*/) {}
    // The selected state of some rows changed.
    virtual void selectionChanged() {}
    // The display order changed (a sort).
    virtual void beginReorder() {}
    virtual void endReorder() {}
};

// A report-view list without widgets: rows addressed by position from 1 in display order, each
// with column texts, an optional key unique within the list, a check mark, a selected state and a
// small-icon number. What a row holds is the subclass's: it answers texts and keys on demand, so a
// list of a million files can keep compact records and format text only for the rows on screen.
//
// Rows get a stable id when appended; positions map to ids through the display order. Per row the
// base keeps 1 byte of state; the display order (4 bytes a row) is kept only once it differs from
// the order the rows were added in (after a sort or a removal), and the key index (about 6 bytes a
// row) only once a key is looked up: a list filled in one batch of rows known to be new (a scan
// into an empty list) needs neither until then.
class ReportList {
  public:
    using RowId = std::uint32_t;

    explicit ReportList(std::vector<ColumnSpec> columns);
    virtual ~ReportList();
    ReportList(const ReportList&) = delete;
    ReportList& operator=(const ReportList&) = delete;

    int columnCount() const { return static_cast<int>(columns_.size()); }
    const ColumnSpec& column(int c) const { return columns_.at(static_cast<std::size_t>(c)); }

    std::size_t count() const { return addedOrder_ ? state_.size() : order_.size(); }
    bool validPosition(std::size_t pos) const { return pos >= 1 && pos <= count(); }

    std::string text(std::size_t pos, int col) const { return textOf(idAt(pos), col); }
    std::string key(std::size_t pos) const { return keyOf(idAt(pos)); }
    // The stable id of the row at pos: its place among the rows in the order they were added.
    RowId rowId(std::size_t pos) const { return idAt(pos); }

    bool checked(std::size_t pos) const { return (state_[idAt(pos)] & kChecked) != 0; }
    void setChecked(std::size_t pos, bool on);
    bool selected(std::size_t pos) const { return (state_[idAt(pos)] & kSelected) != 0; }
    void setSelected(std::size_t pos, bool on);
    void selectAll(bool on);
    std::size_t selectedCount() const;
    // The row's small-icon number in the shared image list; 0 for none.
    int icon(std::size_t pos) const { return iconOf(idAt(pos)); }
    // Whether the row is shown greyed, and the tooltip it shows (empty: the view's own).
    bool dimmed(std::size_t pos) const { return dimmedOf(idAt(pos)); }
    std::string toolTip(std::size_t pos) const { return toolTipOf(idAt(pos)); }
    // Whether a cell stands out from the rest (shown in a colour of its own).
    bool emphasised(std::size_t pos, int col) const { return emphasisedOf(idAt(pos), col); }

    // The current row: the focused or last selected one; 0 when there is none.
    std::size_t currentPosition() const;
    // The selected row a single-row command acts on: the current row when it is selected, else the
    // first selected row; 0 when no row is selected.
    std::size_t selectedPosition() const;
    void setCurrentPosition(std::size_t pos);

    // The position of the row holding this key, 0 when there is none.
    std::size_t positionOfKey(std::string_view key) const;
    bool containsKey(std::string_view key) const { return findKey(key) != kNoRow; }
    // The keys of the checked rows, first to last.
    std::vector<std::string> checkedKeys() const;

    // Removes the row at a position; later rows move up by one.
    void remove(std::size_t pos);
    // Removes every row for which the predicate (given a position) answers true, in one pass.
    template <class Pred>
    std::size_t removeWhere(Pred pred);
    void clear();

    // One-shot sort of the rows by one column, stable for equal cells: by text in collated order
    // (Chinese by pinyin, letter case ignored, digits by value), or by value in a numeric column.
    // Rows added later are not placed in order.
    void sortByColumn(int col, SortOrder order);

    // Rows worth measuring, besides the first ones, when a column is fitted to its widest cell: a
    // list that knows its widest rows names them here. None by default.
    virtual std::vector<std::size_t> widestRows() const { return {}; }

    // Makes room for this many more rows, so a bulk append grows no table step by step.
    void reserveRows(std::size_t more);

    void setObserver(ReportListObserver* observer) { observer_ = observer; }
    ReportListObserver* observer() const { return observer_; }

    // Bulk changes (many rows added or rewritten) tell the observer once, as a reset.
    void beginBatch();
    void endBatch();

    // True while the list has held no row since it was made or last emptied.
    bool unused() const { return state_.empty(); }

    // Bytes held by the list's own tables: row states, display order and key index.
    struct TableBytes {
        std::size_t state = 0, order = 0, keyIndex = 0;
    };
    TableBytes tableBytes() const;

  protected:
    static constexpr RowId kNoRow = 0xFFFFFFFFu;

    RowId idAt(std::size_t pos) const { return addedOrder_ ? static_cast<RowId>(pos - 1) : order_[pos - 1]; }
    std::size_t positionOfId(RowId id) const;

    // Starts a new row at the end of the list and returns its id; the subclass stores the row's data
    // under this id before calling commitRow. A row with a key that the list already holds is
    // refused: commitRow answers 0 and the subclass drops the data it stored.
    RowId reserveRow() const { return static_cast<RowId>(state_.size()); }
    std::size_t commitRow(RowId id, bool hasKey);
    // Commits the next n rows (ids reserveRow() on) at once, each with a key that the caller knows
    // no row of the list holds and that differ from each other (for example the files of folders
    // listed once, added to an empty list): keys are indexed without being looked up. Returns the
    // position of the first.
    std::size_t commitRowsWithNewKeys(std::size_t n);
    // Takes over the rows, order and key index of another list of the same kind, which is left
    // empty; this list must be unused. Columns, observer and batch depth stay.
    void takeRowsOf(ReportList& other);

    // Told that a row left the list, so the subclass may free what it holds for it.
    virtual void releaseRow(RowId) {}
    // Told that every row left the list.
    virtual void releaseAll() {}

    virtual int iconOf(RowId) const { return 0; }
    virtual bool dimmedOf(RowId) const { return false; }
    virtual std::string toolTipOf(RowId) const { return {}; }
    virtual bool emphasisedOf(RowId, int /*col*/) const { return false; }
    virtual std::string textOf(RowId id, int col) const = 0;
    virtual std::string keyOf(RowId id) const = 0;
    // The key as a view, for hashing and comparing; a subclass that builds keys from parts may
    // write them into scratch (reused between calls) instead of allocating. Same text as keyOf.
    virtual std::string_view keyView(RowId id, std::string& scratch) const {
        scratch = keyOf(id);
        return scratch;
    }
    // Puts ids (the display order) in the collated order of column col's texts (Collation), stable
    // for texts that collate equal. textOf may be called from several threads at once. A subclass
    // that keeps numbers may order them without making texts, in the same order.
    virtual void sortIds(int col, SortOrder order, std::vector<RowId>& ids) const;

    // Notifies the observer that rows changed (from subclasses' setters).
    void notifyChanged(std::size_t first, std::size_t last);

  private:
    static constexpr std::uint8_t kChecked = 1;
    static constexpr std::uint8_t kSelected = 2;

    RowId findKey(std::string_view key) const { return findKey(key, hashKey(key)); }
    RowId findKey(std::string_view key, std::size_t hash) const;
    static std::size_t hashKey(std::string_view key);
    void indexKey(RowId id, std::size_t hash);
    void unindexKey(RowId id);
    void rebuildKeyIndex(std::size_t capacity) const;
    // Indexes the keys of every row when rows were added without being indexed.
    void indexPendingKeys() const;
    // Gives the display order a table of its own, before it changes otherwise than by appending.
    void keepOrder();
    static bool keyIndexOverFull(std::size_t slots, std::size_t size);
    // Where a hash starts probing, and the slot after a slot. Any table size works, so the index
    // can stay close to 70 % full instead of jumping between powers of two.
    std::size_t slotOf(std::size_t hash) const {
        return static_cast<std::size_t>((static_cast<ReportListWide>(hash) * keyIndex_.size()) >> 64);
    }
    std::size_t nextSlot(std::size_t i) const { return i + 1 == keyIndex_.size() ? 0 : i + 1; }
    void detachRow(RowId id);

    std::vector<ColumnSpec> columns_;
    std::vector<std::uint8_t> state_;  // by id: kChecked, kSelected
    // Ids in display order; empty while addedOrder_, when the rows stand in the order they were
    // added and none was removed (position p is id p - 1).
    std::vector<RowId> order_;
    bool addedOrder_ = true;
    // Open addressing over ids; kNoRow empty, kTombstone deleted. Built on the first look-up when
    // keysPending_ (rows were added without being indexed).
    mutable std::vector<RowId> keyIndex_;
    mutable std::size_t keyedRows_ = 0;
    mutable std::size_t keySlotsUsed_ = 0;  // live plus tombstones
    mutable bool keysPending_ = false;
    RowId current_ = kNoRow;
    int batchDepth_ = 0;
    ReportListObserver* observer_ = nullptr;
};

template <class Pred>
std::size_t ReportList::removeWhere(Pred pred) {
    const std::size_t n = count();
    std::vector<RowId> gone;
    for (std::size_t pos = 1; pos <= n; ++pos) {
        if (pred(pos))
            gone.push_back(idAt(pos));
    }
    const std::size_t removed = gone.size();
    if (removed == 0)
        return 0;
    std::vector<RowId> kept;
    kept.reserve(n - removed);
    std::size_t g = 0;
    for (std::size_t pos = 1; pos <= n; ++pos) {
        const RowId id = idAt(pos);
        if (g < gone.size() && gone[g] == id) {
            ++g;
        } else {
            kept.push_back(id);
        }
    }
    if (observer_ && batchDepth_ == 0)
        observer_->beginReset();
    order_ = std::move(kept);
    addedOrder_ = false;
    for (RowId id : gone)
        detachRow(id);
    if (observer_ && batchDepth_ == 0)
        observer_->endReset();
    return removed;
}

// The sort order of one list's header clicks: one order for all its columns, flipped by every
// click, so the first click on a new list sorts descending.
class ClickSort {
  public:
    // Flips the order and sorts the list by col in it; answers the order used.
    SortOrder click(ReportList& list, int col);
    SortOrder order() const { return order_; }

  private:
    SortOrder order_ = SortOrder::Ascending;
};

// Rows of plain texts: the catalogue and the subfolder lists.
class TextReportList : public ReportList {
  public:
    using ReportList::ReportList;

    // Appends a row with its column-0 text and optional key. With a key the list already holds,
    // nothing is appended and the answer is 0; otherwise the new row's position.
    std::size_t append(std::string text0, std::string key = {});
    void setText(std::size_t pos, int col, std::string text);
    // Writes many cells of one column, (position, text) each, and tells the observer once.
    // Positions outside the list are passed over.
    void setTexts(int col, std::vector<std::pair<std::size_t, std::string>>& cells);
    void setIcon(std::size_t pos, int image);
    void setDimmed(std::size_t pos, bool on);

    // Replaces every row with the rows of staged, a list of the same columns filled where no
    // observer sees it (on the worker); staged is left empty. The observer is told once.
    void replaceRows(TextReportList& staged);

    // For each column, the row whose text is widest on the screen (a wide character, such as a
    // Chinese one, counting as two), kept as texts are written.
    std::vector<std::size_t> widestRows() const override;

  protected:
    int iconOf(RowId id) const override { return rows_[id].icon; }
    bool dimmedOf(RowId id) const override { return rows_[id].dimmed; }
    std::string textOf(RowId id, int col) const override;
    std::string keyOf(RowId id) const override { return rows_[id].key; }
    // Numeric columns by the numbers their cells show; the others by text.
    void sortIds(int col, SortOrder order, std::vector<RowId>& ids) const override;
    void releaseRow(RowId id) override;
    void releaseAll() override {
        rows_.clear();
        widest_.clear();
    }

  private:
    struct Row {
        std::vector<std::string> texts;  // up to the last column written; later ones are empty
        std::string key;
        int icon = 0;
        bool dimmed = false;
    };
    // The widest text of a column and its row; no longer known once that text got narrower or
    // its row left, until the next widestRows() looks at every row of the column again.
    struct Widest {
        std::size_t width = 0;
        RowId id = kNoRow;
        bool known = true;
    };

    // Stores a text without telling the observer; false for a position outside the list.
    bool storeText(std::size_t pos, int col, std::string text);
    void noteWidth(RowId id, std::size_t col, std::string_view text);

    std::vector<Row> rows_;               // by id
    mutable std::vector<Widest> widest_;  // by column, up to the last column written
};

// A copy of what a list shows, row by row in display order: the texts of every column and the keys,
// in a list of its own (for work that must outlive the list it was taken from). No check marks,
// selections or icons.
std::unique_ptr<TextReportList> copyTexts(const ReportList& list);

// How wide a text shows, in the width of a narrow character: a character of three or more bytes
// of UTF-8 (Chinese, Japanese, Korean and the like) counts two, any other one.
std::size_t displayWidth(std::string_view text);

}  // namespace foldrune
