#include "pedigree_assembly.h"

#include "database/database_helper.h"
#include "database/models/breeder_settings.h"

#include <QStringList>

namespace {

// Every value of every field, whether printed or not: each card picks its own. One "?" per
// pedigree row goes into the IN list.
const QString fieldQuery =
    QStringLiteral("SELECT v.animalId AS animalId, f.fieldName AS fieldName, "
                   "f.includeInPedigree AS includeInPedigree, v.value AS value "
                   "FROM CustomFieldValues v JOIN CustomFields f ON v.customFieldId = f.id "
                   "WHERE v.animalId IN (%1) ORDER BY f.displayOrder ASC");

} // namespace

QCoro::Task<PedigreeData> assemblePedigree(DatabaseHelper &helper, qint64 animalId)
{
    PedigreeData data;
    data.rows = co_await helper.getPedigree(animalId);

    if (!data.rows.isEmpty()) {
        QList<SqlValue> ids;
        QStringList placeholders;
        for (const RowMap &row : std::as_const(data.rows)) {
            ids.append(row.value(QStringLiteral("id")));
            placeholders.append(QStringLiteral("?"));
        }
        const QString statement = fieldQuery.arg(placeholders.join(u','));
        const Database database = co_await helper.db();
        data.fieldRows = co_await database.rawQuery(statement, ids);
    }

    const QList<RowMap> settings =
        co_await helper.queryAllRecords(QStringLiteral("BreederSettings"));
    if (!settings.isEmpty()) {
        data.settings = BreederSettings::fromMap(settings.first());
    }
    co_return data;
}
