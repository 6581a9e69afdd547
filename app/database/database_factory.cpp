#include "database/database_factory.h"

#include "database/database_error.h"
#include "database/database_worker.h"
#include "database/newer_database_error.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_transaction.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

namespace {

// Below the working directory; the last level must be "databases".
constexpr auto relativeDatabasesPath = "kestrova/data/databases";

QString &databasesPathStore()
{
    static QString path;
    return path;
}

// Why the folder could not be made, from the nearest part of it that exists.
QString folderFailure(const QString &folder)
{
    QFileInfo existing(folder);
    while (!existing.exists() && existing.absolutePath() != existing.absoluteFilePath()) {
        existing.setFile(existing.absolutePath());
    }
    if (!existing.isDir()) {
        return QStringLiteral("%1 is a file, not a folder").arg(existing.absoluteFilePath());
    }
    if (!existing.isWritable()) {
        return QStringLiteral("%1 cannot be written").arg(existing.absoluteFilePath());
    }
    return QStringLiteral("the system refused");
}

// Makes the database's folder when the file does not exist yet, and refuses a path that can
// hold no database file, each with its cause: SQLite would say "unable to open database file"
// to all of them.
void prepareFolder(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir()) {
        throw DatabaseError(SQLITE_CANTOPEN,
                            QStringLiteral("cannot open %1: it is a folder, not a file").arg(path));
    }
    if (file.exists()) {
        return;
    }
    const QString folder = file.absolutePath();
    if (QDir().mkpath(folder)) {
        return;
    }
    throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("cannot create the folder %1 for %2: %3")
                                             .arg(folder, file.fileName(), folderFailure(folder)));
}

// Refuses a file of a newer version before anything is written to it.
void refuseNewer(const QString &path, int storedVersion, int knownVersion)
{
    if (storedVersion > knownVersion) {
        throw NewerDatabaseError(path, storedVersion, knownVersion);
    }
}

void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

DatabaseFactory::DatabaseFactory() : _worker(std::make_unique<DatabaseWorker>())
{}

DatabaseFactory::~DatabaseFactory() = default;

void DatabaseFactory::finishWork()
{
    _worker->finish();
}

DatabaseFactory &DatabaseFactory::localFiles()
{
    static DatabaseFactory factory;
    return factory;
}

QString DatabaseFactory::databasesPath() const
{
    QString &path = databasesPathStore();
    if (path.isEmpty()) {
        path = QDir::current().absoluteFilePath(QString::fromLatin1(relativeDatabasesPath));
    }
    return path;
}

void DatabaseFactory::setDatabasesPathForTesting(const QString &path)
{
    databasesPathStore() = path;
}

QCoro::Task<Database> DatabaseFactory::openDatabase(QString path, OpenOptions options)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    // Submitted outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto opened = _worker->submit(
        [this, absolutePath, options] { return openOnWorker(absolutePath, options); });
    Connections connections = co_await awaitResult(std::move(opened));
    co_return Database(std::move(connections.main), std::move(connections.search), _worker.get());
}

DatabaseFactory::Connections DatabaseFactory::openOnWorker(const QString &path,
                                                           const OpenOptions &options)
{
    const std::lock_guard pathLock(lockFor(path));
    if (const auto open = _connections.find(path); open != _connections.end()) {
        return open->second;
    }
    try {
        prepareFolder(path);
        auto connection = std::make_shared<SqliteConnection>(SqliteConnection::open(path));
        if (const int storedVersion = connection->userVersion(); storedVersion != options.version) {
            refuseNewer(path, storedVersion, options.version);
            SqliteTransaction transaction(*connection, SqliteTransaction::Mode::Exclusive);
            // Read again under the lock: another program may have changed it meanwhile.
            const int lockedVersion = connection->userVersion();
            refuseNewer(path, lockedVersion, options.version);
            if (lockedVersion == 0 && options.onCreate) {
                options.onCreate(*connection, options.version);
            } else if (lockedVersion != 0 && lockedVersion < options.version && options.onUpgrade) {
                options.onUpgrade(*connection, lockedVersion, options.version);
            }
            connection->setUserVersion(options.version);
            transaction.commit();
        }
        Connections connections{connection, std::make_shared<SearchConnection>()};
        _connections.emplace(path, connections);
        return connections;
    } catch (const std::exception &error) {
        printLine(QStringLiteral("Could not open the database %1: %2")
                      .arg(path, QString::fromUtf8(error.what())));
        throw;
    }
}

std::mutex &DatabaseFactory::lockFor(const QString &path)
{
    // Opens run on the one worker today; the lock keeps opens of one path apart however they
    // come to be scheduled.
    const std::lock_guard guard(_pathLocksGuard);
    return _pathLocks[path];
}

void loadSqlite()
{
    SqliteConnection::open(QStringLiteral(":memory:"));
}
