#pragma once

#include "database/register_counts.h"
#include "database/sqlite_connection.h"

#include <QString>
#include <QStringList>

// A register's database file opened on the calling thread: a snapshot being archived, or a
// backup's database being checked and prepared before it replaces the open one.
class RegisterFile
{
public:
    explicit RegisterFile(const QString &path);

    RegisterCounts counts();
    int schemaVersion();
    // Every distinct photo path that an animal names.
    QStringList photoPaths();
    // SQLite's integrity check: empty when the file is sound, else its first complaint.
    QString integrityProblem();
    // Points every animal whose photo path is a key of moves at the key's value, in one
    // transaction, without syncing: for working copies only.
    void movePhotos(const QList<std::pair<QString, QString>> &moves);

private:
    SqliteConnection _connection;
};

// The counts of the register behind an open connection.
RegisterCounts countRegister(SqliteConnection &connection);
