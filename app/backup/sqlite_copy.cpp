#include "backup/sqlite_copy.h"

#include "backup/backup_error.h"
#include "database/database_error.h"
#include "database/sqlite_connection.h"

#include <QFile>

#include <sqlite3.h>

namespace {

using Opener = SqliteConnection (*)(const QString &path);

// The connection for a copy, with a failure to open it told as the backup's own.
SqliteConnection openFile(const QString &path, Opener open)
{
    try {
        return open(path);
    } catch (const DatabaseError &error) {
        throw BackupError(error.message());
    }
}

// Copies all of from's main database into to's in one step, so that either all of it lands
// or, on failure, to's write transaction is rolled back.
void copyAll(sqlite3 *from, sqlite3 *to, const QString &what)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        throw BackupError(
            QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(to))));
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = stepped != SQLITE_DONE ? stepped : finished;
        throw BackupError(QStringLiteral("%1: %2").arg(
            what,
            QString::fromUtf8(code == SQLITE_FULL ? "the disk is full" : sqlite3_errmsg(to))));
    }
}

} // namespace

void copyDatabaseTo(SqliteConnection &connection, const QString &path, Durability durability)
{
    const QString what = QStringLiteral("cannot copy the database to %1").arg(path);
    if (QFile::exists(path))
        throw BackupError(QStringLiteral("%1: the file exists already").arg(what));
    try {
        SqliteConnection target = openFile(path, durability == Durability::Scratch
                                                     ? Opener(&SqliteConnection::openScratch)
                                                     : Opener(&SqliteConnection::open));
        copyAll(connection.handle(), target.handle(), what);
    } catch (const BackupError &) {
        QFile::remove(path);
        throw;
    }
}

void replaceDatabaseFrom(SqliteConnection &connection, const QString &path)
{
    SqliteConnection source = openFile(path, &SqliteConnection::openForReading);
    copyAll(source.handle(), connection.handle(),
            QStringLiteral("cannot replace the database %1").arg(connection.path()));
}
