#include "database/damage_check.h"

#include "database/database.h"
#include "database/database_error.h"
#include "database/sqlite_connection.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

// Enough to say what is wrong; a badly damaged file can yield thousands of findings.
constexpr int reportedFindings = 3;

} // namespace

std::optional<QString> findDamage(SqliteConnection &connection)
{
    QList<RowMap> rows;
    try {
        rows = connection.select(QStringLiteral("PRAGMA quick_check(%1)").arg(reportedFindings));
    } catch (const DatabaseError &error) {
        // Damage in the schema or in the page list stops the check itself.
        if (error.primaryResultCode() == SQLITE_CORRUPT ||
            error.primaryResultCode() == SQLITE_NOTADB) {
            return error.message();
        }
        throw;
    }
    QStringList findings;
    for (const RowMap &row : rows) {
        const SqlValue value = row.valueAt(0);
        const auto *text = std::get_if<QString>(&value);
        if (!text) {
            continue;
        }
        // SQLite heads the findings with the name of the schema ("*** in database main ***").
        for (const QString &line : text->split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(QStringLiteral("*** in database"))) {
                findings.append(line);
            }
        }
    }
    if (findings == QStringList{QStringLiteral("ok")}) {
        return std::nullopt;
    }
    if (findings.isEmpty()) {
        return QStringLiteral("the check of the file gave no answer");
    }
    return findings.join(u'\n');
}

QCoro::Task<std::optional<QString>> findDamage(const Database &database)
{
    return database.run([](SqliteConnection &connection) { return findDamage(connection); });
}
