#include "backup/sqlite_copy.h"

#include "backup/backup_error.h"
#include "database/sqlite_connection.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace {

struct Closer
{
    void operator()(sqlite3 *connection) const { sqlite3_close_v2(connection); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle openFile(const QString &path, int flags)
{
    sqlite3 *handle = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    Handle owned(handle);
    if (result != SQLITE_OK) {
        throw BackupError(QStringLiteral("cannot open %1: %2")
                              .arg(path, QString::fromUtf8(handle ? sqlite3_errmsg(handle)
                                                                  : sqlite3_errstr(result))));
    }
    return owned;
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
        const Handle target = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (durability == Durability::Scratch) {
            sqlite3_exec(target.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF",
                         nullptr, nullptr, nullptr);
        }
        copyAll(connection.handle(), target.get(), what);
    } catch (const BackupError &) {
        QFile::remove(path);
        throw;
    }
}

void replaceDatabaseFrom(SqliteConnection &connection, const QString &path)
{
    const Handle source = openFile(path, SQLITE_OPEN_READONLY);
    copyAll(source.get(), connection.handle(),
            QStringLiteral("cannot replace the database %1").arg(connection.path()));
}
