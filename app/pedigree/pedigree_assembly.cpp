/*
 * Gathers what one animal's pedigree shows in three reads, one after another, as the second needs
 * the ids found by the first. The helper is held by reference across the awaits, so it must
 * outlive the task.
 */
#include "pedigree_assembly.h"

#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_options.h"

#include "database/database_helper.h"

QCoro::Task<PedigreeData> assemblePedigree(DatabaseHelper &helper, qint64 animalId, int generations)
{
    // Each generation can double the rows; the document lays out no more than it supports.
    if (!isSupportedGenerationCount(generations)) {
        throw PedigreeError(
            QStringLiteral("A pedigree shows 3 to 5 generations, not %1").arg(generations));
    }
    PedigreeData data;
    data.rows = co_await helper.getPedigree(animalId, generations);

    QList<qint64> ids;
    for (const RowMap &row : std::as_const(data.rows)) {
        const SqlValue id = row.value(QStringLiteral("id"));
        if (const auto *number = std::get_if<qint64>(&id))
            ids.append(*number);
    }
    data.fieldRows = co_await helper.pedigreeFieldValues(ids);
    data.settings = co_await helper.breederSettings();
    // The coi member stays unset here; coiLine() prints that as unknown.
    co_return data;
}
