#pragma once

#include <QString>

class SqliteConnection;

// Whole-database copies through SQLite's online backup API, run on the database worker with
// its connection, so that they are exact while the window keeps working with the database.

enum class Durability
{
    // Synced to disk like any database.
    Kept,
    // A working copy that is thrown away afterwards: nothing is synced.
    Scratch,
};

// Writes a consistent copy of the connection's database to a new file at path, which must not
// exist yet; a failed copy leaves no file behind.
void copyDatabaseTo(SqliteConnection &connection, const QString &path,
                    Durability durability = Durability::Kept);

// Replaces the connection's database with the one in the file at path, in one write
// transaction: on failure the connection's database is as it was. The connection stays open.
void replaceDatabaseFrom(SqliteConnection &connection, const QString &path);
