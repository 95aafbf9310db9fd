// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SqliteFile.h"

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
#include "text/Translate.h"

namespace foldrune {

namespace {

// Opens a SQLite database, checks it, and replaces one that is broken or has other tables with a
// fresh one. openSqliteFile drives the path: tryOpen registers a connection, runs the quick check,
// lets schemaFits compare or create the tables, and only then changes the journal settings. Its
// answer decides the rest: Damaged leads to closing the connection, setAsideDamaged and a single
// second try, while Failed leaves the file where it is. Error texts travel up through the error
// parameter that the helpers share.
constexpr const char* kContext = "foldrune::SqliteFile";
// What SQLite may keep beside a database: the write-ahead log, its index, a rollback journal.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

// Qt's registry replaces a connection when its name is added again, so one counter serves all
// prefixes: "a" and then "b" give "a-0" and "b-1". Being atomic, it hands two threads different
// numbers.
QString newConnectionName(const QString& prefix) {
    static std::atomic<int> next{0};
    return prefix + QStringLiteral("-%1").arg(next++);
}

bool exec(QSqlQuery& query, const QString& sql, std::string& error) {
    if (query.exec(sql))
        return true;
    error = query.lastError().text().toStdString();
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

// The tables and user_version are written in one transaction, so a failure or a killed process
// leaves an empty database of version 0, which schemaFits can fill at the next opening.
bool createSchema(QSqlDatabase& db, const SqliteSchema& schema, std::string& error) {
    if (!db.transaction()) {
        error = db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery query(db);
    bool made = true;
    // Once a statement fails, the short circuit skips the remaining ones, and error keeps the text
    // of the first failure.
    for (const std::string& statement : schema.create)
        made = made && exec(query, QString::fromStdString(statement), error);
    made = made && exec(query, QStringLiteral("PRAGMA user_version = %1").arg(schema.version), error);
    if (made && db.commit())
        return true;
    if (made)
        error = db.lastError().text().toStdString();
    db.rollback();
    return false;
}

// The names must match in number and in order. A table that does not exist yields no rows, hence
// an empty list, and so fails against any expected columns.
bool columnsFit(QSqlDatabase& db, const std::string& table, const std::vector<std::string>& expected,
                std::string& error) {
    QSqlQuery columns(db);
    if (!exec(columns, QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromStdString(table)), error))
        return false;
    std::vector<std::string> names;
    while (columns.next())
        names.push_back(columns.value(1).toString().toStdString());
    if (names == expected)
        return true;
    error = translated(kContext, "数据库的表结构不对");
    return false;
}

// True when the tables are the schema's, making them in a database that has none.
bool schemaFits(QSqlDatabase& db, const SqliteSchema& schema, std::string& error) {
    QString version;
    if (!pragmaValue(db, QStringLiteral("user_version"), version, error))
        return false;
    // SQLite reports version 0 for a database that never set one. Only with an empty sqlite_master
    // is it taken as new; a file of version 0 that already holds three tables falls through to the
    // version comparison and, for a schema of version 1, is refused.
    if (version.toInt() == 0) {
        QSqlQuery tables(db);
        if (!exec(tables, QStringLiteral("SELECT count(*) FROM sqlite_master"), error) || !tables.next())
            return false;
        if (tables.value(0).toInt() == 0)
            return createSchema(db, schema, error);
    }
    if (version.toInt() != schema.version) {
        error = fillIn(translated(kContext, "数据库的结构不是本程序的（版本 %1）"), {version.toStdString()});
        return false;
    }
    for (const auto& [table, columns] : schema.tables) {
        if (!columnsFit(db, table, columns, error))
            return false;
    }
    return true;
}

enum class Attempt { Opened, Damaged, Failed };

// Opens the database on the named connection and checks it. The connection stays registered
// either way; the caller removes it when the answer is not Opened.
Attempt tryOpen(const std::string& path, const QString& connection, const SqliteSchema& schema,
                std::string& error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!db.isValid()) {
        error = translated(kContext, "没有可用的 SQLite 驱动");
        return Attempt::Failed;
    }
    // This must be asked before open(), because SQLite creates a missing file and the answer would
    // then be true for a new one too.
    const bool existed = fs::FileExists(path);
    db.setDatabaseName(QFile::decodeName(QByteArray::fromStdString(path)));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    // Damaged makes the caller move the file away, which only makes sense for one that was there
    // before. With a newly made file, the same error means that the place cannot hold a database.
    const Attempt failure = existed ? Attempt::Damaged : Attempt::Failed;
    if (!db.open()) {
        error = db.lastError().text().toStdString();
        return failure;
    }
    QString answer;
    if (!pragmaValue(db, QStringLiteral("quick_check"), answer, error))
        return failure;
    if (answer != QStringLiteral("ok")) {
        error = fillIn(translated(kContext, "数据库检查未通过：%1"), {answer.toStdString()});
        return Attempt::Damaged;
    }
    // The tables are looked at before anything is changed, so another program's database stays as
    // it was.
    if (!schemaFits(db, schema, error))
        return failure;
    // From here on the file has passed its checks, so an error is answered as Failed and the
    // database is not set aside.
    if (!pragmaValue(db, QStringLiteral("journal_mode = WAL"), answer, error))
        return Attempt::Failed;
    // In the write-ahead log, a commit that returned survives a killed process; NORMAL skips only
    // the flush that guards against a lost power supply, and never leaves the database broken.
    if (!pragmaValue(db, QStringLiteral("synchronous = NORMAL"), answer, error))
        return Attempt::Failed;
    return Attempt::Opened;
}

}  // namespace

void closeSqliteConnection(const QString& connection) {
    {
        // The handle lives in a block of its own because removeDatabase expects no QSqlDatabase
        // object to be using the connection any more. The false argument keeps database() from
        // opening a closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

std::string setAsideDamaged(const std::string& path, std::string& error) {
    const std::string stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string target = path + ".damaged-" + stamp;
    // The stamp counts whole seconds, so two files set aside within one second would collide, and
    // rename replaces an existing target. The second one gets "-2", the next "-3". A leftover
    // "-wal" also makes a name taken, since SQLite would pair that log with the renamed database.
    for (int n = 2; fs::FileExists(target) || fs::FileExists(target + "-wal"); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    for (const char* companion : kCompanions) {
        const std::string from = path + companion;
        if (!fs::FileExists(from))
            continue;
        // The empty suffix comes first in kCompanions, so the database itself moves before its
        // companions. If it cannot be moved, nothing has been renamed yet and the call gives up; a
        // companion that stays behind does not undo the move.
        if (std::rename(from.c_str(), (target + companion).c_str()) != 0 && *companion == '\0') {
            error = fillIn(translated(kContext, "无法改名：%1"), {path});
            return {};
        }
    }
    return target;
}

QString openSqliteFile(const std::string& path, const QString& connectionPrefix, const SqliteSchema& schema,
                       DatabaseOpenResult& result, const QLoggingCategory& (*category)(), const char* what) {
    result = DatabaseOpenResult{};
    QString connection = newConnectionName(connectionPrefix);
    std::string error;
    Attempt attempt = tryOpen(path, connection, schema, error);
    if (attempt == Attempt::Damaged) {
        qCDebug(category, "%s %s is damaged: %s", what, path.c_str(), error.c_str());
        // The connection is closed before the files are renamed, so SQLite no longer holds them
        // open under their old names.
        closeSqliteConnection(connection);
        result.error = error;
        result.setAsidePath = setAsideDamaged(path, error);
        if (result.setAsidePath.empty()) {
            qCDebug(category, "it cannot be set aside: %s", error.c_str());
            result.error += "；" + error;
            return {};
        }
        qCDebug(category, "set aside as %s; starting anew", result.setAsidePath.c_str());
        connection = newConnectionName(connectionPrefix);
        attempt = tryOpen(path, connection, schema, error);
        if (attempt == Attempt::Opened) {
            result.state = DatabaseOpenResult::State::Renewed;
            return connection;
        }
    }
    // Reached by a first try that failed outright and by an unsuccessful second try, even one that
    // answers Damaged, so a file is set aside at most once per call. After a second try,
    // setAsidePath stays filled although the state is Unavailable.
    if (attempt != Attempt::Opened) {
        qCDebug(category, "%s %s is unavailable: %s", what, path.c_str(), error.c_str());
        closeSqliteConnection(connection);
        result.error = error;
        return {};
    }
    qCDebug(category, "%s %s is open", what, path.c_str());
    result.state = DatabaseOpenResult::State::Opened;
    return connection;
}

}  // namespace foldrune
