// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SizeHistory.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cstdio>

#include "fs/FileSystem.h"
#include "history/Logging.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

constexpr int kSchemaVersion = 1;
// What SQLite may keep beside a database: the write-ahead log, its index, a rollback journal.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

QString newConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("foldrune-size-history-%1").arg(next++);
}

std::string errorOf(const QSqlQuery& query) {
    return query.lastError().text().toStdString();
}

bool exec(QSqlQuery& query, const QString& sql, std::string& error) {
    if (query.exec(sql))
        return true;
    error = errorOf(query);
    return false;
}

// The one value a pragma answers, as text; empty when it answers nothing.
bool pragmaValue(QSqlDatabase& db, const QString& pragma, QString& value, std::string& error) {
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("PRAGMA ") + pragma, error))
        return false;
    value = query.next() ? query.value(0).toString() : QString();
    return true;
}

bool createSchema(QSqlDatabase& db, std::string& error) {
    if (!db.transaction()) {
        error = db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery query(db);
    const bool made =
        exec(query,
             QStringLiteral("CREATE TABLE sizes(id INTEGER PRIMARY KEY, folder BLOB NOT NULL, "
                            "bytes INTEGER NOT NULL, taken_at INTEGER NOT NULL)"),
             error) &&
        exec(query, QStringLiteral("CREATE INDEX sizes_by_folder ON sizes(folder, taken_at)"), error) &&
        exec(query, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), error);
    if (made && db.commit())
        return true;
    if (made)
        error = db.lastError().text().toStdString();
    db.rollback();
    return false;
}

// True when the tables are this program's, making them in a database that has none.
bool schemaFits(QSqlDatabase& db, std::string& error) {
    QString version;
    if (!pragmaValue(db, QStringLiteral("user_version"), version, error))
        return false;
    if (version.toInt() == 0) {
        QSqlQuery tables(db);
        if (!exec(tables, QStringLiteral("SELECT count(*) FROM sqlite_master"), error) || !tables.next())
            return false;
        if (tables.value(0).toInt() == 0)
            return createSchema(db, error);
    }
    if (version.toInt() != kSchemaVersion) {
        error = fillIn(translated("foldrune::SizeHistory", "数据库的结构不是本程序的（版本 %1）"),
                       {version.toStdString()});
        return false;
    }
    QSqlQuery columns(db);
    if (!exec(columns, QStringLiteral("PRAGMA table_info(sizes)"), error))
        return false;
    QStringList names;
    while (columns.next())
        names << columns.value(1).toString();
    if (names != QStringList{"id", "folder", "bytes", "taken_at"}) {
        error = translated("foldrune::SizeHistory", "数据库的表结构不对");
        return false;
    }
    return true;
}

enum class Attempt { Opened, Damaged, Failed };

// Opens the database on the named connection and checks it. The connection stays registered
// either way; the caller removes it when the answer is not Opened.
Attempt tryOpen(const std::string& path, const QString& connection, std::string& error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!db.isValid()) {
        error = translated("foldrune::SizeHistory", "没有可用的 SQLite 驱动");
        return Attempt::Failed;
    }
    const bool existed = fs::FileExists(path);
    db.setDatabaseName(QFile::decodeName(QByteArray::fromStdString(path)));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    const Attempt failure = existed ? Attempt::Damaged : Attempt::Failed;
    if (!db.open()) {
        error = db.lastError().text().toStdString();
        return failure;
    }
    QString answer;
    if (!pragmaValue(db, QStringLiteral("quick_check"), answer, error))
        return failure;
    if (answer != QStringLiteral("ok")) {
        error = fillIn(translated("foldrune::SizeHistory", "数据库检查未通过：%1"), {answer.toStdString()});
        return Attempt::Damaged;
    }
    // The tables are looked at before anything is changed, so another program's database stays as
    // it was.
    if (!schemaFits(db, error))
        return failure;
    if (!pragmaValue(db, QStringLiteral("journal_mode = WAL"), answer, error))
        return Attempt::Failed;
    // In the write-ahead log, a commit that returned survives a killed process; NORMAL skips only
    // the flush that guards against a lost power supply, and never leaves the database broken.
    if (!pragmaValue(db, QStringLiteral("synchronous = NORMAL"), answer, error))
        return Attempt::Failed;
    return Attempt::Opened;
}

void closeConnection(const QString& connection) {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Renames the database and the journal files beside it to a name of their own beside it; answers
// the new name of the database, empty when it could not be moved.
std::string setAside(const std::string& path, std::string& error) {
    const std::string stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; fs::FileExists(target) || fs::FileExists(target + "-wal"); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    for (const char* companion : kCompanions) {
        const std::string from = path + companion;
        if (!fs::FileExists(from))
            continue;
        if (std::rename(from.c_str(), (target + companion).c_str()) != 0 && *companion == '\0') {
            error = fillIn(translated("foldrune::SizeHistory", "无法改名：%1"), {path});
            return {};
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<SizeHistory> SizeHistory::open(const std::string& path, HistoryOpenResult& result) {
    result = HistoryOpenResult{};
    QString connection = newConnectionName();
    std::string error;
    Attempt attempt = tryOpen(path, connection, error);
    if (attempt == Attempt::Damaged) {
        qCDebug(lcHistory, "the size history %s is damaged: %s", path.c_str(), error.c_str());
        closeConnection(connection);
        result.error = error;
        result.setAsidePath = setAside(path, error);
        if (result.setAsidePath.empty()) {
            qCDebug(lcHistory, "it cannot be set aside: %s", error.c_str());
            result.error += "；" + error;
            return nullptr;
        }
        qCDebug(lcHistory, "set aside as %s; starting anew", result.setAsidePath.c_str());
        connection = newConnectionName();
        attempt = tryOpen(path, connection, error);
        if (attempt == Attempt::Opened) {
            result.state = HistoryOpenResult::State::Renewed;
            return std::unique_ptr<SizeHistory>(new SizeHistory(connection));
        }
    }
    if (attempt != Attempt::Opened) {
        qCDebug(lcHistory, "the size history %s is unavailable: %s", path.c_str(), error.c_str());
        closeConnection(connection);
        result.error = error;
        return nullptr;
    }
    qCDebug(lcHistory, "the size history %s is open", path.c_str());
    result.state = HistoryOpenResult::State::Opened;
    return std::unique_ptr<SizeHistory>(new SizeHistory(connection));
}

SizeHistory::~SizeHistory() {
    closeConnection(connection_);
}

bool SizeHistory::record(const std::vector<SizeRecord>& records) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text().toStdString();
        return false;
    }
    {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO sizes(folder, bytes, taken_at) VALUES(?, ?, ?)"));
        for (const SizeRecord& r : records) {
            insert.bindValue(0, QByteArray::fromStdString(r.folder));
            insert.bindValue(1, static_cast<qlonglong>(r.bytes));
            insert.bindValue(2, static_cast<qlonglong>(r.takenAtMs));
            if (!insert.exec()) {
                lastError_ = errorOf(insert);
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
    query.prepare(QStringLiteral("SELECT taken_at, bytes FROM sizes WHERE folder = ? ORDER BY taken_at, id"));
    query.bindValue(0, QByteArray::fromStdString(folder));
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
    return {};
}

}  // namespace foldrune
