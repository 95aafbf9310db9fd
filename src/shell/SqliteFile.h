// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <string>
#include <utility>
#include <vector>

// The program's own SQLite files in the data folder: opened on a connection of their own, checked,
// kept in the write-ahead log, and set aside when damaged, never deleted.
namespace foldrune {

// The tables a database of this program holds.
struct SqliteSchema {
    int version = 1;                  // the user_version the tables are made with
    std::vector<std::string> create;  // the statements that make them in an empty file
    std::vector<std::pair<std::string, std::vector<std::string>>> tables;  // each table's columns
};

// How opening went.
struct DatabaseOpenResult {
    enum class State {
        Opened,      // the database was there and sound, or there was none and a new one was made
        Renewed,     // it was damaged: set aside under setAsidePath, and a new one made
        Unavailable  // no database could be opened or made
    };
    State state = State::Unavailable;
    std::string setAsidePath;  // where the damaged database went (Renewed)
    std::string error;         // what went wrong (Renewed, Unavailable)
};

// Opens the database at path on a new connection named connectionPrefix + a number, making it with
// the schema's tables when it is missing. A file that SQLite cannot open, that fails its quick
// check or whose tables are not the schema's is set aside (setAsideDamaged) and a new database
// takes its place. Answers the connection's name, empty when no database can be had. What happens
// is logged as debug messages of the category, naming the database as what.
QString openSqliteFile(const std::string& path, const QString& connectionPrefix, const SqliteSchema& schema,
                       DatabaseOpenResult& result, const QLoggingCategory& (*category)(), const char* what);

// Closes the connection and removes it from Qt's registry.
void closeSqliteConnection(const QString& connection);

// Renames the database and the files SQLite keeps beside it (-wal, -shm, -journal) to
// path + ".damaged-" + the date and time (UTC), with a number after it where that name is taken.
// Answers the new name of the database; empty, with error set, when it could not be moved.
std::string setAsideDamaged(const std::string& path, std::string& error);

}  // namespace foldrune
