#pragma once

#include "database/database_helper.h"
#include "database/row_map.h"
#include "database/sql_value.h"

#include "async_call.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <stdexcept>

// Statements that seed and inspect the application's database around the pages under test.

// Runs a database task to its end on the test's event loop; rethrows what it threw.
template <typename T> T resultOf(QCoro::Task<T> task)
{
    AsyncCall<T> call(std::move(task));
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 10000))
        throw std::runtime_error("the database did not answer within 10 seconds");
    return call.value();
}

// Opens the register "pedigree.db" in `folder`, creating its tables.
void openDatabaseIn(const QString &folder);
// The register openDatabaseIn() opened: the one the pages under test are handed.
DatabaseHelper &testDatabase();
// A statement without result rows, on the register's connection.
void execute(const QString &sql, const QList<SqlValue> &arguments = {});
QList<RowMap> select(const QString &sql, const QList<SqlValue> &arguments = {});
// Lets the statements submitted so far run and their results reach the page, so that a test
// can show that something did not happen: the worker runs its jobs in order, so once a no-op
// job submitted now has answered, every earlier one has, and the events its results posted
// before it are handled.
void settleDatabaseWork();
// Empties the animals, breeds and custom fields with their values.
void clearRegister();
// The text of a column: "<null>" for NULL, the digits of an integer.
QString valueText(const RowMap &row, const QString &column);
// The id of the animal named `name`; the name must be stored.
qint64 idOfAnimal(const QString &name);
// A family, each animal as "name:sex:sire:dam", all born on 1 January 2020: the parents by the
// names given before ("-" for none, "=" for the animal itself, a loop of one).
void seedFamily(const QStringList &animals);

// The database file's bytes as they are on disk.
QByteArray databaseFileBytes();
// Flips the page-type byte of the first page of `table`, so every read of the table fails as a
// malformed file. The file's change counter moves on, so the open connection reads it afresh.
void damageFirstPageOf(const QString &table);
// Writes `bytes` back as the database file, read afresh as damageFirstPageOf() makes it.
void restoreDatabaseFile(const QByteArray &bytes);
