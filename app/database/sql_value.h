#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// One value of a row as it travels to and from SQLite: NULL (the monostate), INTEGER or TEXT.
using SqlValue = std::variant<std::monostate, qint64, QString>;

inline bool isSqlNull(const SqlValue &value)
{
    return std::holds_alternative<std::monostate>(value);
}

// NULL for an empty optional, else its value.
template <typename T> SqlValue sqlValueOrNull(const std::optional<T> &value)
{
    return value ? SqlValue(*value) : SqlValue();
}

// How errors and diagnostics show values: NULL, 42, 'it''s' (quotes doubled as in SQL).
QString sqlValueLiteral(const SqlValue &value);
// The values as a bracketed list: [1, 'Bella', NULL].
QString sqlValueListLiteral(const QList<SqlValue> &values);
