// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "journal/Logging.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// An item's row number: its action's id in the high 32 bits, its sequence number in the low ones, so
// the items of an action are one range of the table's own key, and a batch appends to its end.
constexpr int kSeqBits = 32;

// Item 5 of action 3 gets 3 * 4294967296 + 5 = 12884901893. The sequence number must lie between 0
// and 4294967295, since a value outside that range would spill into the bits of the action.
std::int64_t rowOf(std::int64_t action, std::int64_t seq) {
    return (action << kSeqBits) | seq;
}

// Paths are stored as a folder of the action (its text once per action) and a name. Where an item
// went is stored the same way, its name left out (NULL) when it is the original name; the trash
// entry's .trashinfo likewise, its name left out when it is the entry's name + ".trashinfo", as
// the trash names it.
const SqliteSchema& schema() {
    // Folder numbers start again at 0 in each action, hence the two-part key of folders. The table
    // items has no action column because its id already carries the action. The column lists at
    // the end repeat the CREATE statements and must change with them.
    static const SqliteSchema tables{
        1,
        {"CREATE TABLE actions(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, command TEXT NOT NULL, "
         "started_at INTEGER NOT NULL, destination BLOB NOT NULL, state INTEGER NOT NULL, next_seq INTEGER "
         "NOT NULL)",
         "CREATE TABLE folders(action INTEGER NOT NULL, id INTEGER NOT NULL, path BLOB NOT NULL, "
         "PRIMARY KEY(action, id)) WITHOUT ROWID",
         "CREATE TABLE items(id INTEGER PRIMARY KEY, folder INTEGER NOT NULL, "
         "name BLOB NOT NULL, went_folder INTEGER, went_name BLOB, info_folder INTEGER, info_name BLOB, "
         "device INTEGER NOT NULL, inode INTEGER NOT NULL, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, "
         "role INTEGER NOT NULL, state INTEGER NOT NULL, reason INTEGER NOT NULL)"},
        {{"actions", {"id", "kind", "command", "started_at", "destination", "state", "next_seq"}},
         {"folders", {"action", "id", "path"}},
         {"items",
          {"id", "folder", "name", "went_folder", "went_name", "info_folder", "info_name", "device", "inode",
           "size", "mtime_ns", "role", "state", "reason"}}}};
    return tables;
}

constexpr const char* kTrashInfoSuffix = ".trashinfo";

struct PathParts {
    std::string folder;  // up to and with the last '/'; empty when there is none
    std::string name;
};

// "/data/x/b.txt" gives "/data/x/" and "b.txt". The slash stays with the folder, so joining the
// two parts gives back the exact path; "b.txt" alone has an empty folder.
PathParts split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Paths are bound as bytes, since a file name on Linux need not be valid UTF-8 and a detour
// through QString could change it.
QVariant blob(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

// A typed null, which is stored as NULL and not as an empty blob. The difference counts: items()
// takes NULL for a name left out, but an empty blob for a name that is empty.
QVariant nullBlob() {
    return QVariant(QMetaType::fromType<QByteArray>());
}

// NULL says that there is no folder. Zero could not say so, because 0 is the number of an action's
// first folder.
QVariant nullNumber() {
    return QVariant(QMetaType::fromType<qlonglong>());
}

std::string text(const QVariant& value) {
    return value.toByteArray().toStdString();
}

// QVariant takes qlonglong directly, while std::int64_t is a different type on some platforms.
QVariant number(std::int64_t n) {
    return static_cast<qlonglong>(n);
}

// A write transaction on the connection: committed by commit(), rolled back when left without.
class Transaction {
  public:
    // When the transaction cannot start, error holds the reason and isOpen() answers false. The
    // writers test that before they prepare a statement.
    Transaction(const QString& connection, std::string& error)
        : db_(QSqlDatabase::database(connection, false)), error_(error) {
        open_ = db_.transaction();
        if (!open_)
            error_ = db_.lastError().text().toStdString();
    }
    // The early returns of the writers rely on this: leaving without a commit takes back
    // everything the call has written.
    ~Transaction() {
        if (open_)
            db_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isOpen() const { return open_; }
    QSqlQuery prepare(const char* sql) {
        QSqlQuery query(db_);
        query.prepare(QString::fromUtf8(sql));
        return query;
    }
    // Runs the bound query; false, with the error kept, when it fails.
    bool run(QSqlQuery& query) {
        if (query.exec())
            return true;
        error_ = query.lastError().text().toStdString();
        return false;
    }
    // After a failed commit open_ stays true, so the destructor still rolls back.
    bool commit() {
        if (db_.commit()) {
            open_ = false;
            return true;
        }
        error_ = db_.lastError().text().toStdString();
        return false;
    }

  private:
    QSqlDatabase db_;
    std::string& error_;
    bool open_ = false;
};

// The folder numbers that a write adds in memory stand only when its transaction commits: else
// the action they belong to is forgotten, and its numbers read again next time.
class FolderNumbersKept {
  public:
    // Refers to the journal's foldersOf_. Zero marks the map as belonging to no action, since the
    // ids SQLite gives out here start at 1.
    explicit FolderNumbersKept(std::int64_t& numbersOf) : numbersOf_(numbersOf) {}
    // Without this, a folder number from a rolled-back write would still be found in the map, and
    // later items would point to a folder row that does not exist.
    ~FolderNumbersKept() {
        if (!committed_)
            numbersOf_ = 0;
    }
    FolderNumbersKept(const FolderNumbersKept&) = delete;
    FolderNumbersKept& operator=(const FolderNumbersKept&) = delete;
    void commit() { committed_ = true; }

  private:
    std::int64_t& numbersOf_;
    bool committed_ = false;
};

}  // namespace

std::unique_ptr<Journal> Journal::open(const std::string& path, JournalOpenResult& result) {
    const QString connection =
        openSqliteFile(path, QStringLiteral("foldrune-journal"), schema(), result, lcJournal, "the journal");
    if (connection.isEmpty())
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<Journal>(new Journal(connection));
}

Journal::~Journal() {
    closeSqliteConnection(connection_);
}

// Adds the action and drops the oldest ones in a single transaction. A failure at any step leaves
// the tables as they were and answers 0, which is no action's id.
std::int64_t Journal::begin(ActionKind kind, const std::string& command, std::int64_t startedAtMs,
                            const std::string& destination) {
    Transaction t(connection_, lastError_);
    if (!t.isOpen())
        return 0;
    QSqlQuery insert = t.prepare(
        "INSERT INTO actions(kind, command, started_at, destination, state, next_seq) VALUES(?, ?, ?, ?, ?, "
        "0)");
    insert.bindValue(0, static_cast<int>(kind));
    insert.bindValue(1, QString::fromStdString(command));
    insert.bindValue(2, number(startedAtMs));
    insert.bindValue(3, blob(destination));
    // The action stays in this state until finish() is called, so one that was cut short can be
    // told from one that ended.
    insert.bindValue(4, static_cast<int>(ActionState::Recording));
    if (!t.run(insert))
        return 0;
    // SQLite gives a new row the largest id plus one, and the newest actions are the ones kept. So
    // the order of the ids is the order of age, and the trimming below can go by id.
    const std::int64_t id = insert.lastInsertId().toLongLong();

    // The oldest action kept; everything older goes, its items and folders first.
    QSqlQuery oldest = t.prepare("SELECT id FROM actions ORDER BY id DESC LIMIT 1 OFFSET ?");
    // Skipping one row fewer than the limit lands on the oldest action to keep. With a limit of 3
    // and actions 4 to 7, the offset is 2 and the row found is 5, so action 4 goes. With fewer
    // actions than the limit there is no row, and nothing is dropped.
    oldest.bindValue(0, kKeptActions - 1);
    if (!t.run(oldest))
        return 0;
    if (oldest.next()) {
        const std::int64_t kept = oldest.value(0).toLongLong();
        // Ends the SELECT before the statements below delete from the table it reads.
        oldest.finish();
        // Items are dropped by row number: rowOf(kept, 0) is the lowest number an item of the kept
        // action can have, so everything below it belongs to older actions.
        const std::pair<const char*, std::int64_t> drops[] = {
            {"DELETE FROM items WHERE id < ?", rowOf(kept, 0)},
            {"DELETE FROM folders WHERE action < ?", kept},
            {"DELETE FROM actions WHERE id < ?", kept}};
        for (const auto& [sql, below] : drops) {
            QSqlQuery drop = t.prepare(sql);
            drop.bindValue(0, number(below));
            if (!t.run(drop))
                return 0;
        }
    }
    if (!t.commit())
        return 0;
    return id;
}

// Replaces the map of paths and folder numbers with that of one action. foldersOf_ is set to the
// action only after the rows are read, so a failed query leaves it at 0 and the next folderId()
// reads again.
bool Journal::loadFolders(std::int64_t action) {
    folders_.clear();
    foldersOf_ = 0;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, path FROM folders WHERE action = ?"));
    query.bindValue(0, number(action));
    if (!query.exec()) {
        lastError_ = query.lastError().text().toStdString();
        return false;
    }
    while (query.next())
        folders_.emplace(text(query.value(1)), query.value(0).toLongLong());
    foldersOf_ = action;
    return true;
}

// Answers the number of a folder within the action, and gives it one with a row of its own when it
// is new. It must run inside the caller's transaction: it uses the same connection, so its insert
// stands or falls with the items that refer to it. A failure is -1, since 0 is a valid number.
std::int64_t Journal::folderId(std::int64_t action, const std::string& folder) {
    if (foldersOf_ != action && !loadFolders(action))
        return -1;
    if (const auto found = folders_.find(folder); found != folders_.end())
        return found->second;
    // The numbers have no gaps, because folder rows are deleted only together with their action.
    // The size of the map is therefore the next free number: with 0 to 4 in use, the new folder
    // gets 5.
    const auto id = static_cast<std::int64_t>(folders_.size());
    QSqlQuery insert(QSqlDatabase::database(connection_, false));
    insert.prepare(QStringLiteral("INSERT INTO folders(action, id, path) VALUES(?, ?, ?)"));
    insert.bindValue(0, number(action));
    insert.bindValue(1, number(id));
    insert.bindValue(2, blob(folder));
    if (!insert.exec()) {
        lastError_ = insert.lastError().text().toStdString();
        return -1;
    }
    // Entered only after the insert has worked, so a failed insert leaves no number without a row.
    folders_.emplace(folder, id);
    return id;
}

// Writes the items as planned and answers the sequence number of the first; the others follow in
// the order given. On failure it answers -1 and nothing of the batch remains. An empty list writes
// no items and answers the next free number.
std::int64_t Journal::plan(std::int64_t action, const std::vector<PlannedItem>& items) {
    Transaction t(connection_, lastError_);
    if (!t.isOpen())
        return -1;
    // From here on each early return also makes the next write read the folder numbers again.
    FolderNumbersKept kept(foldersOf_);

    // Numbers are never given twice in an action, also after forget().
    QSqlQuery next = t.prepare("SELECT next_seq FROM actions WHERE id = ?");
    next.bindValue(0, number(action));
    if (!t.run(next))
        return -1;
    // The query itself worked, so there is no database error to pass on, and the text is made
    // here.
    if (!next.next()) {
        lastError_ = "no action " + std::to_string(action);
        return -1;
    }
    // With next_seq at 10 and three items, the items get 10, 11 and 12 and next_seq becomes 13.
    // Both happen in one transaction, so numbers and items cannot drift apart.
    const std::int64_t first = next.value(0).toLongLong();
    // Ends the SELECT before the same row is updated.
    next.finish();
    QSqlQuery advance = t.prepare("UPDATE actions SET next_seq = ? WHERE id = ?");
    advance.bindValue(0, number(first + static_cast<std::int64_t>(items.size())));
    advance.bindValue(1, number(action));
    if (!t.run(advance))
        return -1;

    QSqlQuery insert = t.prepare(
        "INSERT INTO items(id, folder, name, went_folder, went_name, info_folder, info_name, device, inode, "
        "size, "
        "mtime_ns, role, state, reason) VALUES(?, ?, ?, ?, ?, NULL, NULL, ?, ?, ?, ?, ?, ?, 0)");
    std::int64_t seq = first;
    for (const PlannedItem& item : items) {
        const PathParts original = split(item.originalPath);
        const PathParts went = split(item.wentPath);
        const std::int64_t folder = folderId(action, original.folder);
        // Without a went path no folder is looked up. The 0 only passes the check below; NULL is
        // what gets stored.
        const std::int64_t wentFolder = item.wentPath.empty() ? 0 : folderId(action, went.folder);
        if (folder < 0 || wentFolder < 0)
            return -1;
        insert.bindValue(0, number(rowOf(action, seq++)));
        insert.bindValue(1, number(folder));
        insert.bindValue(2, blob(original.name));
        insert.bindValue(3, item.wentPath.empty() ? nullNumber() : number(wentFolder));
        // The went name is stored only when it differs from the original. NULL covers both an
        // unchanged name and a missing went path, and items() tells them apart by the went folder.
        insert.bindValue(4,
                         item.wentPath.empty() || went.name == original.name ? nullBlob() : blob(went.name));
        insert.bindValue(5, number(static_cast<std::int64_t>(item.identity.device)));
        // SQLite integers are signed. The cast keeps all 64 bits of the device number, and items()
        // casts back to the same unsigned value; the inode is handled alike.
        insert.bindValue(6, number(static_cast<std::int64_t>(item.identity.inode)));
        insert.bindValue(7, number(item.identity.size));
        insert.bindValue(8, number(item.identity.mtimeNs));
        insert.bindValue(9, static_cast<int>(item.role));
        insert.bindValue(10, static_cast<int>(ItemState::Planned));
        if (!t.run(insert))
            return -1;
    }
    if (!t.commit())
        return -1;
    // Only now are the folder rows permanent, so the numbers in memory may stay.
    kept.commit();
    return first;
}

// Turns planned items into done ones and stores where each went, in place of the path given to
// plan(). A failed statement takes back the whole batch. A number that matches no planned item is
// passed over without an error, since an UPDATE that changes no row still succeeds.
bool Journal::markDone(std::int64_t action, const std::vector<CompletedItem>& items) {
    Transaction t(connection_, lastError_);
    if (!t.isOpen())
        return false;
    FolderNumbersKept kept(foldersOf_);

    // The went name is left out where it is the original one.
    QSqlQuery update = t.prepare(
        "UPDATE items SET state = ?, went_folder = ?, went_name = CASE WHEN name = ? THEN NULL ELSE ? END, "
        "info_folder = ?, info_name = ? WHERE id = ? AND state = ?");
    for (const CompletedItem& item : items) {
        const PathParts went = split(item.wentPath);
        const PathParts info = split(item.trashInfoPath);
        const std::int64_t wentFolder = folderId(action, went.folder);
        // An item without a .trashinfo path gets NULL in both info columns; the 0 is not stored.
        const std::int64_t infoFolder = item.trashInfoPath.empty() ? 0 : folderId(action, info.folder);
        if (wentFolder < 0 || infoFolder < 0)
            return false;
        update.bindValue(0, static_cast<int>(ItemState::Done));
        update.bindValue(1, number(wentFolder));
        // The name is bound twice: first to be compared with the stored original name, then as the
        // value to store when the two differ.
        update.bindValue(2, blob(went.name));
        update.bindValue(3, blob(went.name));
        update.bindValue(4, item.trashInfoPath.empty() ? nullNumber() : number(infoFolder));
        // An entry "a.2.txt" with "a.2.txt.trashinfo" stores NULL, and items() builds the name
        // again from the entry's name. Any other name is stored in full.
        update.bindValue(5, item.trashInfoPath.empty() || info.name == went.name + kTrashInfoSuffix
                                ? nullBlob()
                                : blob(info.name));
        update.bindValue(6, number(rowOf(action, item.seq)));
        // Items that have left the planned state are not touched, so repeating a call does not
        // change them again.
        update.bindValue(7, static_cast<int>(ItemState::Planned));
        if (!t.run(update))
            return false;
    }
    if (!t.commit())
        return false;
    kept.commit();
    return true;
}

namespace {

// Runs the statement once per sequence number, binding the item's row number last.
bool forEachSeq(Transaction& t, const char* sql, std::int64_t action, const std::vector<std::int64_t>& seqs,
                const std::vector<QVariant>& leading = {}) {
    // The commit at the end belongs to this helper, so the caller must not commit again. When a
    // statement fails, the transaction is still open and the caller's Transaction rolls it back on
    // leaving.
    QSqlQuery query = t.prepare(sql);
    for (const std::int64_t seq : seqs) {
        // The leading values take the first placeholders and the row number the one after them:
        // with one leading value, the row number is bound at position 1.
        int at = 0;
        for (const QVariant& value : leading)
            query.bindValue(at++, value);
        query.bindValue(at, number(rowOf(action, seq)));
        if (!t.run(query))
            return false;
    }
    return t.commit();
}

}  // namespace

// Deletes only rows whose state is 0 and passes over the others without an error. Their numbers
// are not given out again, because plan() counts on from next_seq and not from the rows that are
// left. The state stands in the SQL as a plain number, so it has to keep in step with ItemState.
bool Journal::forget(std::int64_t action, const std::vector<std::int64_t>& seqs) {
    Transaction t(connection_, lastError_);
    return t.isOpen() && forEachSeq(t, "DELETE FROM items WHERE state = 0 AND id = ?", action, seqs);
}

// The current state is not tested, so an item whose undo failed earlier can be marked undone
// later; the reason kept from that failure is then reset to 0.
bool Journal::markUndone(std::int64_t action, const std::vector<std::int64_t>& seqs) {
    Transaction t(connection_, lastError_);
    return t.isOpen() && forEachSeq(t, "UPDATE items SET state = ?, reason = 0 WHERE id = ?", action, seqs,
                                    {static_cast<int>(ItemState::Undone)});
}

// Has its own loop because the reason differs from item to item, while forEachSeq() binds the same
// leading values each time. All items are marked or none.
bool Journal::markUndoFailed(std::int64_t action, const std::vector<FailedUndo>& items) {
    Transaction t(connection_, lastError_);
    if (!t.isOpen())
        return false;
    QSqlQuery update = t.prepare("UPDATE items SET state = ?, reason = ? WHERE id = ?");
    for (const FailedUndo& item : items) {
        update.bindValue(0, static_cast<int>(ItemState::UndoFailed));
        update.bindValue(1, static_cast<int>(item.reason));
        update.bindValue(2, number(rowOf(action, item.seq)));
        if (!t.run(update))
            return false;
    }
    return t.commit();
}

// A single statement is a transaction of its own in SQLite, so no Transaction is needed. An
// unknown action changes no row and still answers true.
bool Journal::finish(std::int64_t action) {
    QSqlQuery update(QSqlDatabase::database(connection_, false));
    update.prepare(QStringLiteral("UPDATE actions SET state = ? WHERE id = ?"));
    update.bindValue(0, static_cast<int>(ActionState::Finished));
    update.bindValue(1, number(action));
    if (update.exec())
        return true;
    lastError_ = update.lastError().text().toStdString();
    return false;
}

// Answers every action, newest first, with its item figures gathered in one query. An empty list
// can also mean that the query failed, in which case lastError_ is set.
std::vector<ActionSummary> Journal::actions() const {
    std::vector<ActionSummary> out;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    // 4294967296 is 2 to the power of 32, so the join condition is rowOf() written in SQL: action
    // 3 owns the ids from 3 * 4294967296 up to, but not including, 4 * 4294967296. The LEFT JOIN
    // keeps actions without items; their sums are NULL, which coalesce turns into 0. A comparison
    // yields 1 or 0, so summing it counts the items in that state.
    if (!query.exec(QStringLiteral(
            "SELECT a.id, a.kind, a.command, a.started_at, a.destination, a.state, count(i.id), "
            "coalesce(sum(i.size), 0), coalesce(sum(i.state = 1), 0), coalesce(sum(i.state = 2), 0), "
            "coalesce(sum(i.state = 3), 0) FROM actions a LEFT JOIN items i "
            "ON i.id >= a.id * 4294967296 AND i.id < (a.id + 1) * 4294967296 "
            "GROUP BY a.id ORDER BY a.id DESC"))) {
        lastError_ = query.lastError().text().toStdString();
        return out;
    }
    while (query.next()) {
        ActionSummary s;
        s.action = {query.value(0).toLongLong(),
                    static_cast<ActionKind>(query.value(1).toInt()),
                    query.value(2).toString().toStdString(),
                    query.value(3).toLongLong(),
                    text(query.value(4)),
                    static_cast<ActionState>(query.value(5).toInt())};
        // Counts items in whatever state, so it can be larger than done, undone and failed
        // together.
        s.items = query.value(6).toLongLong();
        s.bytes = query.value(7).toLongLong();
        s.done = query.value(8).toLongLong();
        s.undone = query.value(9).toLongLong();
        s.failed = query.value(10).toLongLong();
        // The undo state of an action is not stored but worked out from the counts, so it cannot
        // disagree with its items.
        s.state = undoStateOf(s.done, s.undone, s.failed);
        out.push_back(std::move(s));
    }
    return out;
}

// Rebuilds the full paths of an action's items, in sequence order, by undoing the shortening done
// in plan() and markDone(). An empty list means no items or a failed query.
std::vector<JournalItem> Journal::items(std::int64_t action) const {
    std::vector<JournalItem> out;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    // The went and info folders can be NULL, so they are joined with LEFT JOIN; a plain JOIN would
    // drop the items that lack one. The original folder is set for each item.
    query.prepare(QStringLiteral(
        "SELECT i.id, f.path, i.name, w.path, i.went_name, n.path, i.info_name, i.device, i.inode, i.size, "
        "i.mtime_ns, i.role, i.state, i.reason FROM items i "
        "JOIN folders f ON f.action = :action AND f.id = i.folder "
        "LEFT JOIN folders w ON w.action = :action AND w.id = i.went_folder "
        "LEFT JOIN folders n ON n.action = :action AND n.id = i.info_folder "
        "WHERE i.id >= :first AND i.id < :end ORDER BY i.id"));
    query.bindValue(QStringLiteral(":action"), number(action));
    query.bindValue(QStringLiteral(":first"), number(rowOf(action, 0)));
    // The first row number of the next action is the end of the range and is itself left out.
    query.bindValue(QStringLiteral(":end"), number(rowOf(action + 1, 0)));
    if (!query.exec()) {
        lastError_ = query.lastError().text().toStdString();
        return out;
    }
    while (query.next()) {
        JournalItem item;
        // Taking away the action's first row number leaves the sequence number: 12884901893 -
        // 12884901888 = 5 for action 3.
        item.seq = query.value(0).toLongLong() - rowOf(action, 0);
        const std::string name = text(query.value(2));
        item.originalPath = text(query.value(1)) + name;
        // NULL means that the item kept its name. This is settled before the info path, which may
        // be built from it.
        const std::string wentName = query.value(4).isNull() ? name : text(query.value(4));
        if (!query.value(3).isNull())
            item.wentPath = text(query.value(3)) + wentName;
        // No info folder means no .trashinfo file. A folder without a name means the usual one:
        // for the entry "a.txt" it is "a.txt.trashinfo".
        if (!query.value(5).isNull())
            item.trashInfoPath = text(query.value(5)) + (query.value(6).isNull() ? wentName + kTrashInfoSuffix
                                                                                 : text(query.value(6)));
        item.identity = {static_cast<std::uint64_t>(query.value(7).toLongLong()),
                         static_cast<std::uint64_t>(query.value(8).toLongLong()), query.value(9).toLongLong(),
                         query.value(10).toLongLong()};
        item.role = static_cast<ItemRole>(query.value(11).toInt());
        item.state = static_cast<ItemState>(query.value(12).toInt());
        item.reason = static_cast<UndoFailure>(query.value(13).toInt());
        out.push_back(std::move(item));
    }
    return out;
}

std::int64_t Journal::bytesInUse() const {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    std::int64_t figures[3] = {};
    const char* pragmas[] = {"PRAGMA page_count", "PRAGMA freelist_count", "PRAGMA page_size"};
    for (int i = 0; i < 3; ++i) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(pragmas[i])) || !query.next())
            return -1;
        figures[i] = query.value(0).toLongLong();
    }
    return (figures[0] - figures[1]) * figures[2];
}

std::string journalOpenMessage(const JournalOpenResult& result) {
    switch (result.state) {
        case JournalOpenResult::State::Opened:
            return {};
        case JournalOpenResult::State::Renewed:
            return fillIn(
                translated("foldrune::Journal", "操作记录已损坏（%1），已改名保存为：%2，并重新开始记录。"),
                {result.error, result.setAsidePath});
        case JournalOpenResult::State::Unavailable:
            return fillIn(translated("foldrune::Journal", "无法打开操作记录（%1），本次运行的操作无法撤销。"),
                          {result.error});
    }
    // Reached only by a value outside the enumeration; without a default label a compiler can warn
    // about a state that is not handled.
    return {};
}

}  // namespace foldrune
