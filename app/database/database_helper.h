#pragma once

#include "database/checked_register.h"
#include "database/database.h"
#include "database/decoded_records.h"
#include "database/models/animal.h"
#include "database/models/breed.h"
#include "database/models/breeder_settings.h"
#include "database/models/custom_field.h"
#include "database/models/custom_value.h"
#include "database/parent_links.h"
#include "database/register_counts.h"
#include "database/row_map.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class BaseModel;
class SqliteConnection;

// The typed operations on one register's database file, and the file's opening. It holds the
// open connection and nothing else; every operation first awaits db() and then runs its
// statements (several at once in one transaction where they must take effect together). All of
// it is used from the UI thread, where every operation also completes. Pages are handed the one
// they work on.
class DatabaseHelper final
{
public:
    static constexpr int schemaVersion = 1;
    // The name of the database file in the database folder.
    static constexpr char databaseFileName[] = "pedigree.db";

    // The register of the window, created on first use and kept for the process. Start-up opens
    // it and hands it to the pages it makes; nothing else reaches for it.
    static DatabaseHelper &instance();
    // A helper over "pedigree.db" in the database folder, as the window opens it.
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
    // Loads SQLite and opens (creating it and its tables when needed) "pedigree.db" in the
    // database folder, or the helper's own database file.
    QCoro::Task<Database> initDb();

    // Every column of every row of table, in SQLite's order.
    QCoro::Task<QList<RowMap>> queryAllRecords(QString table);
    // Every animal and every breed as records, decoded on the database worker. A row that cannot
    // be read as a record is left out and counted; a failing read fails as a whole.
    QCoro::Task<DecodedRecords<Animal>> animals();
    QCoro::Task<DecodedRecords<Breed>> breeds();
    // The animal with this id, or none when no row has it.
    QCoro::Task<std::optional<Animal>> animal(qint64 id);
    // Inserts the record's row into its table (a null id lets SQLite choose) and yields the
    // new row id.
    QCoro::Task<qint64> insertRecord(const BaseModel &record);
    // Rewrites every column of the record's row, id included, and yields how many rows
    // changed. A record with a null id matches no row (the statement's "id = NULL" is never
    // true), so it changes nothing and yields 0.
    QCoro::Task<qint64> updateRecord(const BaseModel &record);
    // Inserts the record when it has no id and rewrites its row when it has; yields its id.
    QCoro::Task<qint64> saveRecord(const BaseModel &record);
    // Deletes the row of table with this id; yields 1, or 0 when there was none.
    QCoro::Task<qint64> deleteRecord(QString table, qint64 id);
    // Up to 10 animals of this sex whose name contains query, ordered by name. query is used
    // as given, so "%" and "_" in it match any text and any one character.
    QCoro::Task<QList<Animal>> searchAnimals(QString query, QString sex);
    // The animal with animalId and its ancestors `generations` generations back, one row per
    // path by which an animal is reached (at most 15 for three, 63 for five): depth (1 for the
    // animal itself), id, name, sex, sireId, damId, dateOfBirth, photoPath, pedigreePath.
    QCoro::Task<QList<RowMap>> getPedigree(qint64 animalId, int generations = 3);
    // Every custom field value of these animals, printed or not, by the fields' display order:
    // animalId, fieldName, includeInPedigree and value.
    QCoro::Task<QList<RowMap>> pedigreeFieldValues(QList<qint64> animalIds);
    // The breeder's details: the first row of "BreederSettings", or none when it is empty.
    QCoro::Task<std::optional<BreederSettings>> breederSettings();
    // How many records of each kind the register holds.
    QCoro::Task<RegisterCounts> registerCounts();
    // The whole register as the register check reads it, in one job on the database worker.
    QCoro::Task<CheckedRegister> checkedRegister();
    // Every animal's id, parents, sex and name, by ascending id, read on the database worker.
    QCoro::Task<std::vector<ParentLink>> parentLinks();
    // The same without names and sexes (readParentIds): for the coefficients alone.
    QCoro::Task<std::vector<ParentLink>> parentIds();

    // The custom fields of the breed, by ascending displayOrder; fields with equal orders come
    // in the order SQLite yields them.
    QCoro::Task<QList<CustomField>> customFields(qint64 breedId);
    // Deletes the custom field and every value that animals hold for it, in one transaction:
    // on failure nothing is deleted.
    QCoro::Task<> deleteCustomField(qint64 fieldId);
    // Deletes the breed in one transaction, dependents first: the custom field values of its
    // animals, the animals' link to it (the animals stay, without a breed), its custom fields,
    // and its row. On failure nothing is changed.
    QCoro::Task<> deleteBreed(qint64 breedId);

    // Every value the animal holds for a custom field; a NULL value counts as none.
    QCoro::Task<QList<CustomValue>> customValues(qint64 animalId);
    // Deletes every stored value of the animal; yields how many went.
    QCoro::Task<qint64> deleteCustomValues(qint64 animalId);
    // Stores the animal, inserted when it has no id and rewritten when it has, and with it its
    // values: trimmed text replaces the value stored for the field, an empty one deletes it.
    // Values of fields not listed stay. All of it in one transaction: on failure nothing is
    // changed. Yields the animal's id.
    QCoro::Task<qint64> saveAnimal(Animal animal, QList<CustomValue> values);

private:
    static void _onCreate(SqliteConnection &connection, int version);
    static void _onUpgrade(SqliteConnection &connection, int oldVersion, int newVersion);

    QCoro::Task<qint64> insertRow(QString table, RowMap row);
    QCoro::Task<qint64> updateRow(QString table, RowMap row);
    QCoro::Task<> executeInOneTransaction(QList<SqlStatement> statements);

    QString _databaseFile;
    std::optional<Database> _database;
};
