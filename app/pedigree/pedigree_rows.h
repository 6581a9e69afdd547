#pragma once

#include "pedigree/pedigree_data.h"

#include <QString>

#include <optional>

// A column of a row read as text or integer; nothing when the column is null or missing. A value
// of another kind is an error naming the column.
std::optional<QString> rowText(const RowMap &row, const QString &column);
std::optional<qint64> rowInteger(const RowMap &row, const QString &column);
