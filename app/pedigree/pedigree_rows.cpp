/*
 * Reads typed columns strictly: a missing column yields an invalid QVariant, which isNull()
 * reports just like a stored null.
 */
#include "pedigree_rows.h"

#include "pedigree/pedigree_error.h"

std::optional<QString> rowText(const RowMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.isNull()) {
        return std::nullopt;
    }
    // Checked first because toString() would quietly turn a number into text.
    if (value.typeId() != QMetaType::QString) {
        throw PedigreeError(QStringLiteral("The column %1 does not hold text").arg(column));
    }
    return value.toString();
}

std::optional<qint64> rowInteger(const RowMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.isNull()) {
        return std::nullopt;
    }
    // Only a 64-bit integer passes; even a QVariant holding an int is refused.
    if (value.typeId() != QMetaType::LongLong) {
        throw PedigreeError(QStringLiteral("The column %1 does not hold an integer").arg(column));
    }
    return value.toLongLong();
}
