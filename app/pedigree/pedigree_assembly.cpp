#include "pedigree_assembly.h"

#include "database/database_helper.h"

QCoro::Task<PedigreeData> assemblePedigree(DatabaseHelper &helper, qint64 animalId)
{
    PedigreeData data;
    data.rows = co_await helper.getPedigree(animalId);

    QList<qint64> ids;
    for (const RowMap &row : std::as_const(data.rows)) {
        const SqlValue id = row.value(QStringLiteral("id"));
        if (const auto *number = std::get_if<qint64>(&id))
            ids.append(*number);
    }
    data.fieldRows = co_await helper.pedigreeFieldValues(ids);
    data.settings = co_await helper.breederSettings();
    co_return data;
}
