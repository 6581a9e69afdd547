/*
 * Reads and edits a register's SQLite file through one connection, which the constructor opens and
 * the object keeps for its lifetime. The counts come from countRegister(), which takes any open
 * connection. The other queries only read; movePhotos() alone writes, rewriting the animals' photo
 * paths through a temporary table inside one transaction.
 */
#include "database/register_file.h"

#include "database/sqlite_transaction.h"

namespace {

qint64 countRows(SqliteConnection &connection, const char *table)
{
    // The table names are ours, never outside input.
    const QList<RowMap> rows =
        connection.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    const SqlValue count = rows.isEmpty() ? SqlValue() : rows.first().valueAt(0);
    const auto *number = std::get_if<qint64>(&count);
    return number ? *number : 0;
}

} // namespace

RegisterCounts countRegister(SqliteConnection &connection)
{
    return {countRows(connection, "Animals"), countRows(connection, "Breeds"),
            countRows(connection, "CustomFields"), countRows(connection, "CustomFieldValues")};
}

RegisterFile::RegisterFile(const QString &path) : _connection(SqliteConnection::open(path))
{}

RegisterCounts RegisterFile::counts()
{
    return countRegister(_connection);
}

int RegisterFile::schemaVersion()
{
    return _connection.userVersion();
}

QStringList RegisterFile::photoPaths()
{
    QStringList paths;
    const QList<RowMap> rows = _connection.select(QStringLiteral(
        "SELECT DISTINCT photoPath FROM Animals WHERE photoPath IS NOT NULL AND photoPath <> ''"
        " ORDER BY photoPath"));
    for (const RowMap &row : rows) {
        // Held in a local because get_if returns a pointer into it.
        const SqlValue value = row.valueAt(0);
        if (const auto *path = std::get_if<QString>(&value))
            paths.append(*path);
    }
    return paths;
}

QString RegisterFile::integrityProblem()
{
    const QList<RowMap> rows = _connection.select(QStringLiteral("PRAGMA integrity_check"));
    // A sound file answers with the single row ok, a damaged one with a row per problem; only the
    // first row is looked at.
    const SqlValue first = rows.isEmpty() ? SqlValue() : rows.first().valueAt(0);
    const auto *text = std::get_if<QString>(&first);
    if (text && *text == QLatin1String("ok"))
        return {};
    return text ? *text : QStringLiteral("no answer from the integrity check");
}

void RegisterFile::movePhotos(const QList<std::pair<QString, QString>> &moves)
{
    // One pass over the animals through a table of the moves: a statement per photo would read
    // every animal once per photo. The file is a working copy: nothing needs syncing.
    _connection.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    SqliteTransaction transaction(_connection);
    _connection.execute(QStringLiteral(
        "CREATE TEMP TABLE PhotoMoves (fromPath TEXT PRIMARY KEY, toPath TEXT NOT NULL)"));
    // When a path occurs twice in moves, the later pair wins.
    for (const auto &[from, to] : moves) {
        _connection.execute(
            QStringLiteral("INSERT OR REPLACE INTO PhotoMoves (fromPath, toPath) VALUES (?, ?)"),
            {from, to});
    }
    // A single UPDATE sets each animal once from its old path: with moves a to b and b to c, an
    // animal at a ends at b, not c.
    _connection.execute(QStringLiteral(
        "UPDATE Animals SET photoPath = (SELECT toPath FROM PhotoMoves WHERE fromPath = photoPath)"
        " WHERE photoPath IN (SELECT fromPath FROM PhotoMoves)"));
    // A temporary table lasts as long as its connection, so without this a second call could not
    // create it again.
    _connection.execute(QStringLiteral("DROP TABLE temp.PhotoMoves"));
    transaction.commit();
}
