#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// A connection of the test's own, straight on the SQLite C API, to seed files, hold locks and
// look at what the code under test wrote without going through it. Failures throw
// std::runtime_error, which fails the running test.
class RawSqlite
{
public:
    explicit RawSqlite(const QString &path);
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    // Runs one or more statements.
    void exec(const QString &sql);
    // Each row with its columns as text joined by "|"; NULL shows as "NULL".
    QStringList rows(const QString &sql);
    // The first column of the first row as a number.
    qint64 integer(const QString &sql);

private:
    sqlite3 *_connection = nullptr;
};
