/*
 * Reads a register's row counts, schema version, photo paths and integrity with SQL, and rewrites
 * its photo paths in one transaction. RegisterFile opens a connection of its own, while
 * countRegister serves callers that have one already.
 */
#include "backup/register_file.h"

#include "database/sqlite_transaction.h"

namespace {

qint64 countRows(SqliteConnection &connection, const char *table)
{
    // The table names are ours, never outside input.
    const QList<RowMap> rows =
        connection.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    // An empty result, or a value that is not an integer, counts as 0 rather than as a failure.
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
    // Animals that share a photo give its path once, and those without one give none.
    const QList<RowMap> rows = _connection.select(QStringLiteral(
        "SELECT DISTINCT photoPath FROM Animals WHERE photoPath IS NOT NULL AND photoPath <> ''"
        " ORDER BY photoPath"));
    for (const RowMap &row : rows) {
        const SqlValue value = row.valueAt(0);
        if (const auto *path = std::get_if<QString>(&value))
            paths.append(*path);
    }
    return paths;
}

QString RegisterFile::integrityProblem()
{
    // SQLite answers with the single row "ok" or with rows naming problems, of which only the
    // first is passed on. An empty result from this method means that none was found.
    const QList<RowMap> rows = _connection.select(QStringLiteral("PRAGMA integrity_check"));
    const SqlValue first = rows.isEmpty() ? SqlValue() : rows.first().valueAt(0);
    const auto *text = std::get_if<QString>(&first);
    if (text && *text == QLatin1String("ok"))
        return {};
    return text ? *text : QStringLiteral("no answer from the integrity check");
}

void RegisterFile::movePhotos(const QList<std::pair<QString, QString>> &moves)
{
    SqliteTransaction transaction(_connection);
    // Moves apply in list order, each to the rows as the moves before left them: with a to b and
    // then b to c, an animal at a ends at c.
    for (const auto &[from, to] : moves) {
        _connection.execute(QStringLiteral("UPDATE Animals SET photoPath = ? WHERE photoPath = ?"),
                            {to, from});
    }
    transaction.commit();
}
