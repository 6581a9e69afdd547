#pragma once

#include "database/database.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class DatabaseWorker;
class SqliteConnection;

// How a database is opened: the schema version it must have and the handlers that bring a
// file to it. The handlers run on the database worker, inside the open's exclusive
// transaction.
struct OpenOptions
{
    int version = 1;
    // Runs on a file whose stored version is 0 (a new file).
    std::function<void(SqliteConnection &connection, int version)> onCreate;
    // Runs on a file whose stored version is below version but not 0 (SQLite allows negative
    // versions). A file whose stored version is above version is refused with
    // NewerDatabaseError and left as it is.
    std::function<void(SqliteConnection &connection, int oldVersion, int newVersion)> onUpgrade;
};

// Opens databases kept in local files, one shared connection per file, and runs their
// statements on one worker thread of its own.
class DatabaseFactory final
{
public:
    // The local-file factory: the process's one worker thread and its open connections.
    static DatabaseFactory &localFiles();

    // The absolute folder in which databases are kept: three folder levels, the last called
    // "databases", below the working directory as it was when first asked. It does not change
    // afterwards.
    QString databasesPath() const;
    // Replaces the folder, so that each test can keep its files in a folder of its own.
    static void setDatabasesPathForTesting(const QString &path);

    // Opens the database at path, creating the file and its missing folders, and brings it to
    // options.version. A path that is open already yields its connection at once. On failure
    // the half-open file is closed, a line is printed on standard output and the error is
    // thrown (DatabaseError naming the cause, or NewerDatabaseError); nothing is kept, so the
    // next open tries again.
    QCoro::Task<Database> openDatabase(QString path, OpenOptions options);

    // Runs the statements still queued and ends the factory's worker thread; called once the
    // window is closing, so that work begun on stored data is carried to its end.
    void finishWork();

    ~DatabaseFactory();
    Q_DISABLE_COPY_MOVE(DatabaseFactory)

private:
    DatabaseFactory();

    // A database's main connection and the second one its searches use.
    struct Connections
    {
        std::shared_ptr<SqliteConnection> main;
        std::shared_ptr<SearchConnection> search;
    };

    // The open itself, run on the worker.
    Connections openOnWorker(const QString &path, const OpenOptions &options);
    std::mutex &lockFor(const QString &path);

    // Used on the worker only.
    std::map<QString, Connections> _connections;
    std::mutex _pathLocksGuard;
    std::map<QString, std::mutex> _pathLocks;
    // Declared last so that its thread ends before the connections close.
    std::unique_ptr<DatabaseWorker> _worker;
};

// Makes sure SQLite is loaded and usable on the calling thread: opens an in-memory database
// and closes it again. Throws DatabaseError when it cannot.
void loadSqlite();
