// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SizeHistory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "history/Logging.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Stores folder sizes in one SQLite table and reads them back as a folder's latest change, as the
// changes of many folders or as a whole series. An object keeps the name of its connection and
// looks the connection up in each call; openSqliteFile supplies that name and the destructor hands
// it to closeSqliteConnection. A failed statement throws nothing: the caller gets false, none or
// an empty result, and the text is left in lastError_.
std::string errorOf(const QSqlQuery& query) {
    return query.lastError().text().toStdString();
}

// Built once, on the first call. The index starts with the folder and goes on with the time, so
// the newest rows of one folder are found without reading those of others. The column list repeats
// the CREATE statement, so the two must change together.
const SqliteSchema& schema() {
    static const SqliteSchema tables{
        1,
        {"CREATE TABLE sizes(id INTEGER PRIMARY KEY, folder BLOB NOT NULL, bytes INTEGER NOT NULL, "
         "taken_at INTEGER NOT NULL)",
         "CREATE INDEX sizes_by_folder ON sizes(folder, taken_at)"},
        {{"sizes", {"id", "folder", "bytes", "taken_at"}}}};
    return tables;
}

}  // namespace

std::unique_ptr<SizeHistory> SizeHistory::open(const std::string& path, HistoryOpenResult& result) {
    const QString connection = openSqliteFile(path, QStringLiteral("foldrune-size-history"), schema(), result,
                                              lcHistory, "the size history");
    if (connection.isEmpty())
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SizeHistory>(new SizeHistory(connection));
}

SizeHistory::~SizeHistory() {
    closeSqliteConnection(connection_);
}

bool SizeHistory::record(const std::vector<SizeRecord>& records) {
    // With false, the lookup does not try to open the connection if it is closed.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text().toStdString();
        return false;
    }
    {
        // Prepared once and bound anew for each record. The block ends the statement before the
        // commit below.
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO sizes(folder, bytes, taken_at) VALUES(?, ?, ?)"));
        for (const SizeRecord& r : records) {
            insert.bindValue(0, QByteArray::fromStdString(r.folder));
            insert.bindValue(1, static_cast<qlonglong>(r.bytes));
            insert.bindValue(2, static_cast<qlonglong>(r.takenAtMs));
            if (!insert.exec()) {
                lastError_ = errorOf(insert);
                // The rollback takes back the rows this call has already inserted.
                db.rollback();
                return false;
            }
        }
    }
    if (db.commit())
        return true;
    lastError_ = db.lastError().text().toStdString();
    db.rollback();
    return false;
}

namespace {

// The newest two figures of the folder the query is bound to, newest first.
constexpr const char* kLastTwo =
    "SELECT bytes FROM sizes WHERE folder = ? ORDER BY taken_at DESC, id DESC LIMIT 2";

// Expects kLastTwo to be prepared in lastTwo. Rows come newest first, so 500 followed by 300 gives
// 200, and a folder that shrank gives a negative number. None stands for fewer than two rows as
// well as for a failed query; only the failure writes to error.
std::optional<std::int64_t> changeFrom(QSqlQuery& lastTwo, const std::string& folder, std::string& error) {
    lastTwo.bindValue(0, QByteArray::fromStdString(folder));
    if (!lastTwo.exec()) {
        error = errorOf(lastTwo);
        return std::nullopt;
    }
    std::int64_t newest = 0;
    if (!lastTwo.next())
        return std::nullopt;
    newest = lastTwo.value(0).toLongLong();
    if (!lastTwo.next())
        return std::nullopt;
    return newest - lastTwo.value(0).toLongLong();
}

}  // namespace

std::optional<std::int64_t> SizeHistory::previousChange(const std::string& folder) const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QString::fromUtf8(kLastTwo));
    return changeFrom(query, folder, lastError_);
}

// A folder with fewer than two figures, or whose query failed, is absent from the map. A folder
// named twice still has one entry.
std::unordered_map<std::string, std::int64_t> SizeHistory::changes(
    const std::vector<std::string>& folders) const {
    std::unordered_map<std::string, std::int64_t> out;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // One read transaction: the figures of every folder as of one moment, and one lock taken.
    db.transaction();
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QString::fromUtf8(kLastTwo));
        for (const std::string& folder : folders) {
            if (const std::optional<std::int64_t> change = changeFrom(query, folder, lastError_))
                out.emplace(folder, *change);
        }
    }
    db.commit();
    return out;
}

std::vector<SizePoint> SizeHistory::series(const std::string& folder) const {
    std::vector<SizePoint> points;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    // The id settles the order of figures with the same time, so the series comes out the same on
    // every read.
    query.prepare(QStringLiteral("SELECT taken_at, bytes FROM sizes WHERE folder = ? ORDER BY taken_at, id"));
    query.bindValue(0, QByteArray::fromStdString(folder));
    // A failure gives an empty series, just as a folder without records does; lastError_ holds the
    // reason.
    if (!query.exec()) {
        lastError_ = errorOf(query);
        return points;
    }
    while (query.next())
        points.push_back({query.value(0).toLongLong(), query.value(1).toLongLong()});
    return points;
}

std::string historyOpenMessage(const HistoryOpenResult& result) {
    switch (result.state) {
        case HistoryOpenResult::State::Opened:
            return {};
        case HistoryOpenResult::State::Renewed:
            return fillIn(translated("foldrune::SizeHistory",
                                     "目录大小的历史记录已损坏（%1），已改名保存为：%2，并重新开始记录。"),
                          {result.error, result.setAsidePath});
        case HistoryOpenResult::State::Unavailable:
            return fillIn(translated("foldrune::SizeHistory",
                                     "无法打开目录大小的历史记录（%1），本次运行不记录目录大小的变化。"),
                          {result.error});
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new state is not handled.
    return {};
}

}  // namespace foldrune
