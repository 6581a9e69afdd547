#pragma once

#include "database/database.h"
#include "database/decoded_records.h"
#include "database/row_map.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class Animal;
class BaseModel;
class Breed;
class SqliteConnection;

// The one object through which the pages reach "pedigree.db". It holds the open connection
// and nothing else; every operation first awaits db() and then runs one statement (the
// deletions that take dependent rows with them: several, in one transaction). All of it is
// used from the UI thread, where every operation also completes.
class DatabaseHelper final
{
public:
    static constexpr int schemaVersion = 1;
    // The name of the database file in the database folder.
    static constexpr char databaseFileName[] = "pedigree.db";

    // The instance the pages use, created on first use and kept for the process.
    static DatabaseHelper &instance();
    // Pages use instance(); tests build their own to start without a held connection.
    DatabaseHelper() = default;
    // A helper over the database file at databaseFile instead of "pedigree.db" in the database
    // folder, for the command-line tools.
    explicit DatabaseHelper(QString databaseFile);
    Q_DISABLE_COPY_MOVE(DatabaseHelper)

    // The file that initDb() opens: the helper's own database file, or "pedigree.db" in the
    // local-file factory's database folder.
    QString databaseFile() const;

    // The open connection: opened through initDb() on first use and then held. After a
    // failed open nothing is held, so the next use tries again.
    QCoro::Task<Database> db();
    // Loads SQLite, sets the local-file factory as the default, and opens (creating it and
    // its tables when needed) "pedigree.db" in the factory's database folder, or the helper's
    // own database file.
    QCoro::Task<Database> initDb();

    // Every column of every row of table, in SQLite's order.
    QCoro::Task<QList<RowMap>> queryAllRecords(QString table);
    // Every row of "Animals" and "Breeds" as records, decoded on the database worker. A row
    // that cannot be read as a record is left out and counted; a failing read fails as a whole.
    QCoro::Task<DecodedRecords<Animal>> queryAllAnimals();
    QCoro::Task<DecodedRecords<Breed>> queryAllBreeds();
    // The "Animals" row with this id: one row, or none.
    QCoro::Task<QList<RowMap>> queryById(qint64 id);
    // Inserts the record's row into its table (a null id lets SQLite choose) and yields the
    // new row id.
    QCoro::Task<qint64> insertRecord(const BaseModel &record);
    // Rewrites every column of the record's row, id included, and yields how many rows
    // changed. A record with a null id matches no row (the statement's "id = NULL" is never
    // true), so it changes nothing and yields 0.
    QCoro::Task<qint64> updateRecord(const BaseModel &record);
    // Deletes the row of table with this id; yields 1, or 0 when there was none.
    QCoro::Task<qint64> deleteRecord(QString table, qint64 id);
    // Up to 10 animals of this sex whose name contains query, ordered by name. query is used
    // as given, so "%" and "_" in it match any text and any one character.
    QCoro::Task<QList<RowMap>> searchAnimals(QString query, QString sex);
    // The animal with animalId and its ancestors three generations back, one row per path by
    // which an animal is reached (at most 15): depth (1 for the animal itself), id, name, sex,
    // sireId, damId, dateOfBirth, photoPath, pedigreePath.
    QCoro::Task<QList<RowMap>> getPedigree(qint64 animalId);

    // The "CustomFields" rows of the breed, by ascending displayOrder; rows with equal orders
    // come in the order SQLite yields them.
    QCoro::Task<QList<RowMap>> customFieldsOfBreed(qint64 breedId);
    // Deletes the custom field and every value that animals hold for it, in one transaction:
    // on failure nothing is deleted.
    QCoro::Task<> deleteCustomField(qint64 fieldId);
    // Deletes the breed in one transaction, dependents first: the custom field values of its
    // animals, the animals' link to it (the animals stay, without a breed), its custom fields,
    // and its row. On failure nothing is changed.
    QCoro::Task<> deleteBreed(qint64 breedId);

    // The values of an animal for custom fields: "CustomFieldValues", at most one row per animal
    // and field. Every stored value of the animal: animalId, customFieldId and value.
    QCoro::Task<QList<RowMap>> customFieldValuesOfAnimal(qint64 animalId);
    // Deletes every stored value of the animal; yields how many went.
    QCoro::Task<qint64> deleteCustomFieldValuesOfAnimal(qint64 animalId);
    // Stores value as the animal's value of the field, replacing the one stored before.
    QCoro::Task<qint64> saveCustomFieldValue(qint64 animalId, qint64 customFieldId, QString value);
    // Deletes the animal's value of the field; no value is no error (yields 0).
    QCoro::Task<qint64> deleteCustomFieldValue(qint64 animalId, qint64 customFieldId);

private:
    static void _onCreate(SqliteConnection &connection, int version);
    static void _onUpgrade(SqliteConnection &connection, int oldVersion, int newVersion);

    QCoro::Task<qint64> insertRow(QString table, RowMap row);
    QCoro::Task<qint64> updateRow(QString table, RowMap row);
    QCoro::Task<> executeInOneTransaction(QList<SqlStatement> statements);

    QString _databaseFile;
    std::optional<Database> _database;
};
