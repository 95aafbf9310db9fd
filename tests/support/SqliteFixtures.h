// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <string>

// Fixtures of the tests of the program's SQLite files (the size history, the journal).
namespace foldrune::test {

// Qt's SQL drivers need an application object; one for the whole test program.
inline void needApplication() {
    static int argc = 1;
    static char name[] = "foldrune_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Writes sound SQLite at path, with a table of its own: a database that is not the program's.
inline void writeForeignDatabase(const std::string& path) {
    needApplication();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE notes(text)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

}  // namespace foldrune::test
