/*
 * Deletes a breed from the outside in: values, links, definitions, then the breed itself, so that
 * a run cut short can be repeated.
 */
#include "breed_deletion.h"

#include "database/database_helper.h"

namespace {

// SQLite refuses statements with more parameters than its build allows (999 in old builds, more
// since); the values of a large breed's animals are deleted in statements of this many ids.
constexpr qsizetype idsPerStatement = 999;

QString placeholders(qsizetype count)
{
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(u',');
}

} // namespace

QCoro::Task<> deleteBreedAndDependents(qint64 breedId)
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    const Database db = co_await helper.db();
    const QList<SqlValue> breed{breedId};

    QueryOptions animalsOfBreed;
    animalsOfBreed.where = QStringLiteral("breedId = ?");
    animalsOfBreed.whereArguments = breed;
    const QList<RowMap> animals = co_await db.query(QStringLiteral("Animals"), animalsOfBreed);
    QList<SqlValue> animalIds;
    animalIds.reserve(animals.size());
    for (const RowMap &animal : animals)
        animalIds.append(animal.value(QStringLiteral("id")));

    // Goes through the ids in slices: 2000 ids give 999, 999 and 2, with as many marks as ids each
    // time, and no ids give no statement.
    for (qsizetype first = 0; first < animalIds.size(); first += idsPerStatement) {
        const QList<SqlValue> ids = animalIds.mid(first, idsPerStatement);
        co_await db.remove(QStringLiteral("CustomFieldValues"),
                           QStringLiteral("animalId IN (%1)").arg(placeholders(ids.size())), ids);
    }
    // The animals are found by breedId, so clearing it before the values are gone would hide them
    // from a repeated run.
    RowMap withoutBreed;
    withoutBreed.insert(QStringLiteral("breedId"), SqlValue());
    co_await db.update(QStringLiteral("Animals"), withoutBreed, QStringLiteral("breedId = ?"),
                       breed);
    co_await db.remove(QStringLiteral("CustomFields"), QStringLiteral("breedId = ?"), breed);
    // Last, so the breed is still there to delete again after a failure.
    co_await helper.deleteRecord(QStringLiteral("Breeds"), breedId);
}
