#include "database/database_factory.h"

#include "database/database_error.h"
#include "database/database_worker.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_transaction.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

namespace {

// Below the working directory; the last level must be "databases".
constexpr auto relativeDatabasesPath = "kestrova/data/databases";

DatabaseFactory *defaultFactoryInstance = nullptr;

QString &databasesPathStore()
{
    static QString path;
    return path;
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

DatabaseFactory &DatabaseFactory::localFiles()
{
    static DatabaseFactory factory;
    return factory;
}

void DatabaseFactory::setDefault(DatabaseFactory &factory)
{
    defaultFactoryInstance = &factory;
}

DatabaseFactory &DatabaseFactory::defaultFactory()
{
    if (!defaultFactoryInstance) {
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("no database factory has been set"));
    }
    return *defaultFactoryInstance;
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
    std::shared_ptr<SqliteConnection> connection = co_await awaitResult(std::move(opened));
    co_return Database(std::move(connection), _worker.get());
}

std::shared_ptr<SqliteConnection> DatabaseFactory::openOnWorker(const QString &path,
                                                                const OpenOptions &options)
{
    const std::lock_guard pathLock(lockFor(path));
    if (const auto open = _connections.find(path); open != _connections.end()) {
        return open->second;
    }
    try {
        if (!QFileInfo::exists(path)) {
            // A folder that cannot be made shows up as a file that cannot be opened.
            QDir().mkpath(QFileInfo(path).absolutePath());
        }
        auto connection = std::make_shared<SqliteConnection>(SqliteConnection::open(path));
        if (connection->userVersion() != options.version) {
            SqliteTransaction transaction(*connection, SqliteTransaction::Mode::Exclusive);
            const int storedVersion = connection->userVersion();
            if (storedVersion == 0 && options.onCreate) {
                options.onCreate(*connection, options.version);
            } else if (storedVersion != 0 && storedVersion < options.version && options.onUpgrade) {
                options.onUpgrade(*connection, storedVersion, options.version);
            }
            // A newer file is kept as it is: there is no downgrade.
            connection->setUserVersion(options.version);
            transaction.commit();
        }
        _connections.emplace(path, connection);
        return connection;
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
