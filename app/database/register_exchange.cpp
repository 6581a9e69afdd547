/*
 * Moves register data between SQLite and plain structures for an exchange. Reading fills a
 * snapshot with four ordered queries. Storing runs inside one transaction, in an order set by the
 * references: breeds first, then the fields that point at them, then the animals with their
 * values, and last the links between imported parents and offspring. The ids collected in each
 * step turn the batch's indexes into row ids for the next ones. Both public coroutines get the
 * connection from the helper and run this work through database.run().
 */
#include "database/register_exchange.h"

#include "database/database_helper.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_statement.h"
#include "database/sqlite_transaction.h"

#include <utility>

namespace {

QString textAt(const RowMap &row, qsizetype index)
{
    // Anything that cannot be read as text becomes a null string instead of an error, so one odd
    // row does not stop the whole snapshot.
    const std::optional<QByteArrayView> utf8 = row.utf8At(index);
    return utf8 ? QString::fromUtf8(*utf8) : QString();
}

// The stored date of birth is a local date and time; only its date travels.
QDate dateAt(const RowMap &row, qsizetype index)
{
    const std::optional<QByteArrayView> utf8 = row.utf8At(index);
    if (!utf8 || utf8->size() < 10)
        return {};
    // The first ten bytes of "2024-03-05T00:00:00.000" are "2024-03-05"; ten bytes that form no
    // ISO date give an invalid QDate.
    return QDate::fromString(QString::fromLatin1(utf8->first(10)), Qt::ISODate);
}

RegisterSnapshot readSnapshot(SqliteConnection &connection)
{
    RegisterSnapshot snapshot;
    connection
        .prepare(QStringLiteral("SELECT id, name, sex, dateOfBirth, sireId, damId, breedId "
                                "FROM Animals ORDER BY id"))
        .readEach([&](const RowMap &row) {
            RegisterSnapshot::Animal animal;
            animal.id = row.integerAt(0).value_or(0);
            animal.name = textAt(row, 1);
            animal.sex = textAt(row, 2);
            animal.dateOfBirth = dateAt(row, 3);
            animal.sireId = row.integerAt(4).value_or(0);
            animal.damId = row.integerAt(5).value_or(0);
            // Stays optional, unlike the parent ids, so no breed is told apart from a breed id of
            // 0.
            animal.breedId = row.integerAt(6);
            snapshot.animals.append(std::move(animal));
        });
    connection.prepare(QStringLiteral("SELECT id, name FROM Breeds ORDER BY name, id"))
        .readEach([&](const RowMap &row) {
            snapshot.breeds.append({row.integerAt(0).value_or(0), textAt(row, 1)});
        });
    connection
        .prepare(QStringLiteral("SELECT id, breedId, fieldName FROM CustomFields "
                                "ORDER BY breedId, displayOrder, id"))
        .readEach([&](const RowMap &row) {
            snapshot.fields.append(
                {row.integerAt(0).value_or(0), row.integerAt(1).value_or(0), textAt(row, 2)});
        });
    connection
        .prepare(QStringLiteral("SELECT animalId, customFieldId, value FROM CustomFieldValues "
                                "WHERE value IS NOT NULL ORDER BY animalId, customFieldId"))
        .readEach([&](const RowMap &row) {
            snapshot.values.append(
                {row.integerAt(0).value_or(0), row.integerAt(1).value_or(0), textAt(row, 2)});
        });
    return snapshot;
}

// Gives the row id a reference stands for, or NULL for none. An imported index has to lie within
// importedIds, so that list must be filled before anything that refers to it is stored.
SqlValue referenced(const ImportReference &reference, const QList<qint64> &importedIds)
{
    switch (reference.kind) {
    case ImportReference::Kind::Stored:
        return reference.value;
    case ImportReference::Kind::Imported:
        return importedIds.at(reference.value);
    case ImportReference::Kind::None:
        break;
    }
    return {};
}

QList<qint64> storeBatch(SqliteConnection &connection, const ImportBatch &batch,
                         ImportControl &control)
{
    // Opened before the first insert and committed after the last update, so an exception from any
    // step between leaves nothing stored.
    SqliteTransaction transaction(connection);
    QList<qint64> breedIds;
    SqliteStatement insertBreed =
        connection.prepare(QStringLiteral("INSERT INTO Breeds (name) VALUES (?)"));
    for (const QString &name : batch.breeds) {
        insertBreed.bindAll({name});
        insertBreed.run();
        // The statement is prepared once and reset after each run, which SQLite needs before new
        // values can be bound.
        insertBreed.reset();
        breedIds.append(connection.lastInsertRowId());
    }

    QList<qint64> fieldIds;
    // ?1 uses the breed id a second time, so two binds fill three places. A new field goes after
    // the breed's existing ones: with orders 0 and 1 present it gets 2, and the first field of a
    // breed gets 0.
    SqliteStatement insertField = connection.prepare(QStringLiteral(
        "INSERT INTO CustomFields (breedId, fieldName, fieldType, includeInPedigree, "
        "displayOrder) VALUES (?, ?, 'text', 0, "
        "(SELECT COALESCE(MAX(displayOrder) + 1, 0) FROM CustomFields WHERE breedId = ?1))"));
    for (const ImportBatch::Field &field : batch.fields) {
        const SqlValue breedId = referenced(field.breed, breedIds);
        insertField.bind(1, breedId);
        insertField.bind(2, field.name);
        insertField.run();
        insertField.reset();
        fieldIds.append(connection.lastInsertRowId());
    }

    // Parents that are imported too may come later in the batch, so they are linked once every
    // animal has its id.
    QList<qint64> animalIds;
    animalIds.reserve(batch.animals.size());
    SqliteStatement insertAnimal = connection.prepare(
        QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, breedId) "
                       "VALUES (?, ?, ?, ?, ?, ?)"));
    SqliteStatement insertValue = connection.prepare(
        QStringLiteral("INSERT OR REPLACE INTO CustomFieldValues (animalId, customFieldId, value) "
                       "VALUES (?, ?, ?)"));
    const qsizetype total = batch.animals.size();
    const QString midnight = QStringLiteral("T00:00:00.000");
    // Each animal counts twice, once for its insert and once for the linking pass. With 1000
    // animals, checkpoint(512) stores 512 * 1000 / 2000 = 256 per mille, and the same index in the
    // second pass gives 756. An empty batch stays at 0, which also avoids dividing by zero.
    // Cancelling is noticed only here, so at most 512 animals pass between two looks at the flag.
    auto checkpoint = [&](qsizetype done) {
        if (control.cancelled.load())
            throw ImportCancelled();
        control.perMille.store(total > 0 ? int(done * 1000 / (total * 2)) : 0);
    };
    for (qsizetype index = 0; index < total; ++index) {
        if (index % 512 == 0)
            checkpoint(index);
        const ImportBatch::Animal &animal = batch.animals[index];
        // A parent from the same batch is written as 0 for now; one already in the register gets
        // its final id here.
        const auto parentNow = [](const ImportReference &parent) -> qint64 {
            return parent.kind == ImportReference::Kind::Stored ? parent.value : 0;
        };
        insertAnimal.bindAll(
            {animal.name, animal.sex, animal.dateOfBirth.toString(Qt::ISODate) + midnight,
             parentNow(animal.sire), parentNow(animal.dam), referenced(animal.breed, breedIds)});
        insertAnimal.run();
        insertAnimal.reset();
        // Taken before the custom values are inserted, since those inserts can change the
        // connection's last row id.
        const qint64 id = connection.lastInsertRowId();
        animalIds.append(id);
        for (const ImportBatch::Value &value : animal.values) {
            insertValue.bindAll({id, referenced(value.field, fieldIds), value.text});
            insertValue.run();
            insertValue.reset();
        }
    }

    SqliteStatement linkParents =
        connection.prepare(QStringLiteral("UPDATE Animals SET sireId = ?, damId = ? WHERE id = ?"));
    for (qsizetype index = 0; index < total; ++index) {
        if (index % 512 == 0)
            checkpoint(total + index);
        const ImportBatch::Animal &animal = batch.animals[index];
        // The first pass already wrote the final parents of such an animal: stored ids or 0.
        if (animal.sire.kind != ImportReference::Kind::Imported &&
            animal.dam.kind != ImportReference::Kind::Imported)
            continue;
        // The update sets both columns, so a parent that is stored or absent has to be resolved
        // again too; otherwise linking an imported sire would lose a stored dam.
        const auto parentId = [&](const ImportReference &parent) -> qint64 {
            const SqlValue id = referenced(parent, animalIds);
            return isSqlNull(id) ? 0 : std::get<qint64>(id);
        };
        // One by one: from a list of these numbers, mingw's GCC 12 at -O3 takes the list's
        // unused text for uninitialised.
        linkParents.bind(1, parentId(animal.sire));
        linkParents.bind(2, parentId(animal.dam));
        linkParents.bind(3, animalIds[index]);
        linkParents.run();
        linkParents.reset();
    }
    // The last point at which cancelling still takes effect, as the commit follows; otherwise the
    // progress reaches 1000 for a batch that is not empty.
    checkpoint(total * 2);
    transaction.commit();
    return animalIds;
}

} // namespace

QCoro::Task<RegisterSnapshot> readRegisterSnapshot(DatabaseHelper &helper)
{
    const Database database = co_await helper.db();
    // Made outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto read = database.run(&readSnapshot);
    co_return co_await std::move(read);
}

QCoro::Task<QList<qint64>> storeImport(DatabaseHelper &helper, ImportBatch batch,
                                       std::shared_ptr<ImportControl> control)
{
    const Database database = co_await helper.db();
    // The job shares ownership of the batch and the control, so both outlive the references
    // storeBatch() takes, and copying the lambda does not copy the animals.
    auto batchShared = std::make_shared<const ImportBatch>(std::move(batch));
    auto stored = database.run([batchShared, control](SqliteConnection &connection) {
        return storeBatch(connection, *batchShared, *control);
    });
    co_return co_await std::move(stored);
}
