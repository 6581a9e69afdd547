#include "pedigree/planned_litter_assembly.h"

#include "pedigree/pedigree_error.h"

#include "database/database_helper.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<qint64> integerOf(const RowMap &row, const QString &column)
{
    const SqlValue value = row.value(column);
    if (const auto *number = std::get_if<qint64>(&value))
        return *number;
    return std::nullopt;
}

// The parent's ancestry one generation further from the subject: the parent is no longer the
// subject (depth 1) but its sire or dam (depth 2).
QList<RowMap> parentRows(const QList<RowMap> &rows, qint64 parentId, const QString &missing)
{
    QList<RowMap> shifted;
    bool parentFound = false;
    for (RowMap row : rows) {
        const std::optional<qint64> depth = integerOf(row, u"depth"_s);
        if (depth == 1 && integerOf(row, u"id"_s) == parentId)
            parentFound = true;
        row.insert(u"depth"_s, depth.value_or(0) + 1);
        shifted.append(std::move(row));
    }
    if (!parentFound)
        throw PedigreeError(missing);
    return shifted;
}

} // namespace

QCoro::Task<PedigreeData> assemblePlannedLitter(DatabaseHelper &helper, qint64 sireId, qint64 damId,
                                                QString litterName, int generations)
{
    const QList<RowMap> sireRows = co_await helper.getPedigree(sireId, generations - 1);
    const QList<RowMap> damRows = co_await helper.getPedigree(damId, generations - 1);

    // Filled one column at a time: from one list of them, GCC 12 at -O1 takes the unused
    // alternatives of the values for uninitialised.
    RowMap litter;
    litter.insert(u"depth"_s, qint64(1));
    litter.insert(u"name"_s, litterName);
    litter.insert(u"sireId"_s, sireId);
    litter.insert(u"damId"_s, damId);
    for (const QString &empty :
         {u"id"_s, u"sex"_s, u"dateOfBirth"_s, u"photoPath"_s, u"pedigreePath"_s})
        litter.insert(empty, SqlValue());
    PedigreeData data;
    data.rows.append(std::move(litter));
    data.rows.append(parentRows(sireRows, sireId, u"The sire is no longer in the register"_s));
    data.rows.append(parentRows(damRows, damId, u"The dam is no longer in the register"_s));

    QList<qint64> ids;
    for (const RowMap &row : std::as_const(data.rows)) {
        if (const std::optional<qint64> id = integerOf(row, u"id"_s); id && !ids.contains(*id))
            ids.append(*id);
    }
    data.fieldRows = co_await helper.pedigreeFieldValues(ids);
    data.settings = co_await helper.breederSettings();
    co_return data;
}
