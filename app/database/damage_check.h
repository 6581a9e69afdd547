#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class Database;
class SqliteConnection;

// SQLite's quick check of the whole file (PRAGMA quick_check): every page of every table and
// index is read and its structure checked, without comparing indexes to their tables. A damaged
// page can make a lookup answer "no row" instead of failing, so damage is looked for on purpose.
// Yields what was found (SQLite's first few findings, one a line), or nothing when the file is
// sound. Reads only. Errors other than damage (a locked file, say) are thrown as DatabaseError.
std::optional<QString> findDamage(SqliteConnection &connection);

// The same on the database worker, after every statement submitted before it.
QCoro::Task<std::optional<QString>> findDamage(const Database &database);
