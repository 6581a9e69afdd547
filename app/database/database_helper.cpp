#include "database/database_helper.h"

#include "database/database_error.h"
#include "database/damage_check.h"
#include "database/decode_table.h"
#include "database/database_factory.h"
#include "database/models/base_model.h"
#include "database/models/record_error.h"
#include "database/models/row_reader.h"
#include "database/register_file.h"
#include "database/sqlite_connection.h"
#include "text/search_folding.h"

#include <QDir>
#include <QStringList>

#include <cstdio>
#include <optional>

#include <sqlite3.h>

namespace {

const QString animalsTable = QStringLiteral("Animals");
const QString customFieldsTable = QStringLiteral("CustomFields");
const QString customFieldValuesTable = QStringLiteral("CustomFieldValues");
const QString byIdCondition = QStringLiteral("id = ?");
const QString byBreedCondition = QStringLiteral("breedId = ?");
const QString byAnimalCondition = QStringLiteral("animalId = ?");

// Run in this order by _onCreate. IF NOT EXISTS lets a file that holds some of the tables but
// no schema version keep them and gain the others.
const char *const createStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS Animals (
    id INTEGER PRIMARY KEY,
    name NVARCHAR(300) NOT NULL,
    sex CHAR(1) NOT NULL,
    dateOfBirth DATE NOT NULL,
    sireId BIGINT NOT NULL,
    damId BIGINT NOT NULL,
    photoPath TEXT,
    pedigreePath TEXT,
    breedId INTEGER
))",
    R"(CREATE TABLE IF NOT EXISTS BreederSettings (
    id INTEGER PRIMARY KEY,
    breederName NVARCHAR(300) NOT NULL,
    email NVARCHAR(200),
    phone NVARCHAR(50),
    address NVARCHAR(500),
    website NVARCHAR(300)
))",
    R"(CREATE TABLE IF NOT EXISTS Breeds (
    id INTEGER PRIMARY KEY,
    name NVARCHAR(300) NOT NULL UNIQUE,
    description TEXT
))",
    R"(CREATE TABLE IF NOT EXISTS CustomFields (
    id INTEGER PRIMARY KEY,
    breedId INTEGER NOT NULL,
    fieldName NVARCHAR(200) NOT NULL,
    fieldType NVARCHAR(50) NOT NULL,
    dropdownOptions TEXT,
    includeInPedigree INTEGER NOT NULL DEFAULT 0,
    displayOrder INTEGER NOT NULL DEFAULT 0,
    FOREIGN KEY (breedId) REFERENCES Breeds(id) ON DELETE CASCADE
))",
    R"(CREATE TABLE IF NOT EXISTS CustomFieldValues (
    id INTEGER PRIMARY KEY,
    animalId INTEGER NOT NULL,
    customFieldId INTEGER NOT NULL,
    value TEXT,
    FOREIGN KEY (animalId) REFERENCES Animals(id) ON DELETE CASCADE,
    FOREIGN KEY (customFieldId) REFERENCES CustomFields(id) ON DELETE CASCADE,
    UNIQUE(animalId, customFieldId)
))",
};

// Parent search asks for a few names of one sex in name order. This index lets it read them in
// that order and stop after ten, and test every other name without reading its row. It adds no
// table or column and leaves the schema version alone, so any program that knows version 1
// reads and writes the file as before.
const QString searchIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS AnimalsBySexAndName ON Animals (sex, name)");

// Building the index writes the file, so it is built only into a file that SQLite's quick check
// finds sound: a damaged one is left as it is for the breeder to restore. Once the index is there,
// neither runs again.
void addSearchIndex(SqliteConnection &connection)
{
    const QString existing = QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'AnimalsBySexAndName'");
    if (!connection.select(existing).isEmpty()) {
        return;
    }
    if (const std::optional<QString> findings = findDamage(connection)) {
        throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("the file is damaged: ") + *findings);
    }
    connection.execute(searchIndex);
}

// The animal and its ancestors to depth 4. The depth condition is on the row being extended,
// so the deepest rows have depth 4; UNION ALL keeps one row per path, and a loop in the data
// ends at depth 4 as well.
const QString pedigreeQuery = QStringLiteral(R"(WITH RECURSIVE pedigree(depth, id, name, sex,
    sireId, damId, dateOfBirth, photoPath, pedigreePath) AS (
    SELECT 1, id, name, sex, sireId, damId, dateOfBirth, photoPath, pedigreePath
    FROM Animals WHERE id = ?
    UNION ALL
    SELECT p.depth + 1, a.id, a.name, a.sex, a.sireId, a.damId, a.dateOfBirth, a.photoPath,
        a.pedigreePath
    FROM pedigree p
    JOIN Animals a ON (p.sireId = a.id OR p.damId = a.id)
    WHERE p.depth < ?
)
SELECT * FROM pedigree)");

// Every value of every field, whether printed or not: each card picks its own. One "?" per
// animal goes into the IN list.
const QString pedigreeFieldQuery =
    QStringLiteral("SELECT v.animalId AS animalId, f.fieldName AS fieldName, "
                   "f.includeInPedigree AS includeInPedigree, v.value AS value "
                   "FROM CustomFieldValues v JOIN CustomFields f ON v.customFieldId = f.id "
                   "WHERE v.animalId IN (%1) ORDER BY f.displayOrder ASC");

// The statements that store one value of an animal, as saveAnimal() writes it.
SqlStatement customValueStatement(qint64 animalId, const CustomValue &value)
{
    const QString text = value.text.trimmed();
    if (text.isEmpty()) {
        return buildDelete(customFieldValuesTable,
                           QStringLiteral("animalId = ? AND customFieldId = ?"),
                           {animalId, value.customFieldId});
    }
    const RowMap row{{QStringLiteral("animalId"), animalId},
                     {QStringLiteral("customFieldId"), value.customFieldId},
                     {QStringLiteral("value"), text}};
    return buildInsert(customFieldValuesTable, row, ConflictAlgorithm::Replace);
}

template <typename Record> QList<Record> decodeAll(const QList<RowMap> &rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const RowMap &row : rows)
        records.append(Record::fromMap(row));
    return records;
}

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper;
    return helper;
}

DatabaseHelper::DatabaseHelper(QString databaseFile) : _databaseFile(std::move(databaseFile))
{}

QCoro::Task<Database> DatabaseHelper::db()
{
    if (!_database) {
        _database = co_await initDb();
    }
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the held one.
    co_return Database(*_database);
}

QString DatabaseHelper::databaseFile() const
{
    return !_databaseFile.isEmpty() ? _databaseFile
                                    : QDir(DatabaseFactory::localFiles().databasesPath())
                                          .filePath(QString::fromLatin1(databaseFileName));
}

QCoro::Task<Database> DatabaseHelper::initDb()
{
    loadSqlite();
    OpenOptions options;
    options.version = schemaVersion;
    options.onCreate = &_onCreate;
    options.onUpgrade = &_onUpgrade;
    const Database database =
        co_await DatabaseFactory::localFiles().openDatabase(databaseFile(), options);
    // Parent search runs in the window only; the command-line tools read or rewrite a given
    // file and leave its indexes as they found them.
    if (!_databaseFile.isEmpty()) {
        co_return database;
    }
    try {
        co_await database.run(&addSearchIndex);
    } catch (const DatabaseError &error) {
        // Only a speed-up: a file that cannot take it (read-only, damaged, without its Animals
        // table) opens as before, and the page that reads it reports what is wrong.
        std::fprintf(stdout, "The parent search index could not be added: %s\n", error.what());
        std::fflush(stdout);
    }
    co_return database;
}

QCoro::Task<QList<RowMap>> DatabaseHelper::queryAllRecords(QString table)
{
    const Database database = co_await db();
    co_return co_await database.query(table);
}

QCoro::Task<DecodedRecords<Animal>> DatabaseHelper::animals()
{
    const Database database = co_await db();
    // Made outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto decoded = database.run([](SqliteConnection &connection) {
        TableReadCache cache;
        return decodeTable<Animal>(connection, animalsTable, [&cache](const RowMap &row) {
            return Animal::fromMap(row, cache);
        });
    });
    co_return co_await std::move(decoded);
}

QCoro::Task<DecodedRecords<Breed>> DatabaseHelper::breeds()
{
    const Database database = co_await db();
    auto decoded = database.run([](SqliteConnection &connection) {
        return decodeTable<Breed>(connection, QString::fromLatin1(Breed::table), &Breed::fromMap);
    });
    co_return co_await std::move(decoded);
}

QCoro::Task<std::optional<Animal>> DatabaseHelper::animal(qint64 id)
{
    QueryOptions options;
    options.where = byIdCondition;
    options.whereArguments = {id};
    const Database database = co_await db();
    const QList<RowMap> rows = co_await database.query(animalsTable, options);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return Animal::fromMap(rows.first());
}

QCoro::Task<qint64> DatabaseHelper::insertRecord(const BaseModel &record)
{
    // Taken now: the record need not outlive the call.
    return insertRow(record.tableName(), record.toMap());
}

QCoro::Task<qint64> DatabaseHelper::updateRecord(const BaseModel &record)
{
    return updateRow(record.tableName(), record.toMap());
}

QCoro::Task<qint64> DatabaseHelper::saveRecord(const BaseModel &record)
{
    // Taken now: the record need not outlive the call.
    const std::optional<qint64> id = record.id;
    auto saved = id ? updateRow(record.tableName(), record.toMap())
                    : insertRow(record.tableName(), record.toMap());
    const qint64 result = co_await std::move(saved);
    co_return id.value_or(result);
}

QCoro::Task<qint64> DatabaseHelper::deleteRecord(QString table, qint64 id)
{
    // Arguments are made before the awaits: GCC 12 cannot keep a braced list across one.
    const QList<SqlValue> arguments{id};
    const Database database = co_await db();
    co_return co_await database.remove(table, byIdCondition, arguments);
}

QCoro::Task<QList<Animal>> DatabaseHelper::searchAnimals(QString query, QString sex)
{
    // Blind to case and accents, as the animal list's search. A text with % or _ finds what
    // LIKE finds with them; any other is looked for as it stands, which costs the search of
    // half a million names half as much.
    const NameSearch search(query);
    const bool wildcards = search.text.contains(u'%') || search.text.contains(u'_');
    QueryOptions options;
    if (wildcards) {
        options.where = QStringLiteral("sex = ? AND search_form(name, ?) LIKE ?");
        options.whereArguments = {sex, qint64(search.withAccents), u'%' + search.text + u'%'};
    } else {
        options.where = QStringLiteral("sex = ? AND name_holds(name, ?, ?)");
        options.whereArguments = {sex, search.text, qint64(search.withAccents)};
    }
    options.orderBy = QStringLiteral("name ASC");
    options.limit = 10;
    const SqlStatement statement = buildQuery(animalsTable, options);
    const Database database = co_await db();
    // Made outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto found = database.search([statement](SqliteConnection &connection) {
        return decodeAll<Animal>(connection.select(statement.sql, statement.arguments));
    });
    co_return co_await std::move(found);
}

QCoro::Task<QList<RowMap>> DatabaseHelper::getPedigree(qint64 animalId, int generations)
{
    // The animal itself is depth 1, so the deepest rows are one past the generations.
    const QList<SqlValue> arguments{animalId, qint64(generations) + 1};
    const Database database = co_await db();
    co_return co_await database.rawQuery(pedigreeQuery, arguments);
}

QCoro::Task<QList<RowMap>> DatabaseHelper::pedigreeFieldValues(QList<qint64> animalIds)
{
    if (animalIds.isEmpty())
        co_return QList<RowMap>();
    QList<SqlValue> arguments;
    QStringList placeholders;
    for (const qint64 id : std::as_const(animalIds)) {
        arguments.append(id);
        placeholders.append(QStringLiteral("?"));
    }
    const QString statement = pedigreeFieldQuery.arg(placeholders.join(u','));
    const Database database = co_await db();
    co_return co_await database.rawQuery(statement, arguments);
}

QCoro::Task<std::optional<BreederSettings>> DatabaseHelper::breederSettings()
{
    const QList<RowMap> rows =
        co_await queryAllRecords(QString::fromLatin1(BreederSettings::table));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return BreederSettings::fromMap(rows.first());
}

QCoro::Task<RegisterCounts> DatabaseHelper::registerCounts()
{
    const Database database = co_await db();
    auto counted = database.run(&countRegister);
    co_return co_await std::move(counted);
}

QCoro::Task<CheckedRegister> DatabaseHelper::checkedRegister()
{
    const Database database = co_await db();
    auto read = database.run(&readCheckedRegister);
    co_return co_await std::move(read);
}

QCoro::Task<std::vector<ParentLink>> DatabaseHelper::parentLinks()
{
    const Database database = co_await db();
    auto links = database.run(&readParentLinks);
    co_return co_await std::move(links);
}

QCoro::Task<std::vector<ParentLink>> DatabaseHelper::parentIds()
{
    const Database database = co_await db();
    auto links = database.run(&readParentIds);
    co_return co_await std::move(links);
}

QCoro::Task<QList<CustomField>> DatabaseHelper::customFields(qint64 breedId)
{
    QueryOptions options;
    options.where = byBreedCondition;
    options.whereArguments = {breedId};
    options.orderBy = QStringLiteral("displayOrder ASC");
    const Database database = co_await db();
    co_return decodeAll<CustomField>(co_await database.query(customFieldsTable, options));
}

QCoro::Task<> DatabaseHelper::deleteCustomField(qint64 fieldId)
{
    const QList<SqlValue> field{fieldId};
    return executeInOneTransaction({
        buildDelete(customFieldValuesTable, QStringLiteral("customFieldId = ?"), field),
        buildDelete(customFieldsTable, byIdCondition, field),
    });
}

QCoro::Task<> DatabaseHelper::deleteBreed(qint64 breedId)
{
    const QList<SqlValue> breed{breedId};
    RowMap withoutBreed;
    withoutBreed.insert(QStringLiteral("breedId"), SqlValue());
    // The values go by a subquery rather than a list of the animals' ids, so a breed with more
    // animals than a statement takes parameters is deleted like any other.
    return executeInOneTransaction({
        buildDelete(customFieldValuesTable,
                    QStringLiteral("animalId IN (SELECT id FROM Animals WHERE breedId = ?)"),
                    breed),
        buildUpdate(animalsTable, withoutBreed, byBreedCondition, breed),
        buildDelete(customFieldsTable, byBreedCondition, breed),
        buildDelete(QStringLiteral("Breeds"), byIdCondition, breed),
    });
}

QCoro::Task<> DatabaseHelper::executeInOneTransaction(QList<SqlStatement> statements)
{
    const Database database = co_await db();
    // Made outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto job = [statements](SqliteConnection &connection) {
        for (const SqlStatement &statement : statements)
            connection.execute(statement.sql, statement.arguments);
    };
    QCoro::Task<> transaction = database.transaction(std::move(job));
    co_await std::move(transaction);
}

QCoro::Task<QList<CustomValue>> DatabaseHelper::customValues(qint64 animalId)
{
    QueryOptions options;
    options.where = byAnimalCondition;
    options.whereArguments = {animalId};
    const Database database = co_await db();
    const QList<RowMap> rows = co_await database.query(customFieldValuesTable, options);
    QList<CustomValue> values;
    for (const RowMap &row : rows) {
        const SqlValue fieldId = row.value(QStringLiteral("customFieldId"));
        const SqlValue value = row.value(QStringLiteral("value"));
        const auto *id = std::get_if<qint64>(&fieldId);
        const auto *text = std::get_if<QString>(&value);
        if (id && text)
            values.append({*id, *text});
    }
    co_return values;
}

QCoro::Task<qint64> DatabaseHelper::deleteCustomValues(qint64 animalId)
{
    const QList<SqlValue> arguments{animalId};
    const Database database = co_await db();
    co_return co_await database.remove(customFieldValuesTable, byAnimalCondition, arguments);
}

QCoro::Task<qint64> DatabaseHelper::saveAnimal(Animal animal, QList<CustomValue> values)
{
    const std::optional<qint64> id = animal.id;
    const QList<SqlValue> byId{id.value_or(0)};
    const SqlStatement row = id ? buildUpdate(animalsTable, animal.toMap(), byIdCondition, byId)
                                : buildInsert(animalsTable, animal.toMap(), std::nullopt);
    const Database database = co_await db();
    // Made outside the co_await: GCC 12 destroys a lambda inside one twice.
    auto saved = database.transaction([id, row, values](SqliteConnection &connection) {
        connection.execute(row.sql, row.arguments);
        const qint64 animalId = id ? *id : connection.lastInsertRowId();
        for (const CustomValue &value : values) {
            const SqlStatement statement = customValueStatement(animalId, value);
            connection.execute(statement.sql, statement.arguments);
        }
        return animalId;
    });
    co_return co_await std::move(saved);
}

QCoro::Task<qint64> DatabaseHelper::insertRow(QString table, RowMap row)
{
    const Database database = co_await db();
    co_return co_await database.insert(table, row);
}

QCoro::Task<qint64> DatabaseHelper::updateRow(QString table, RowMap row)
{
    const QList<SqlValue> arguments{row.value(QStringLiteral("id"))};
    const Database database = co_await db();
    co_return co_await database.update(table, row, byIdCondition, arguments);
}

void DatabaseHelper::_onCreate(SqliteConnection &connection, int /*version*/)
{
    for (const char *statement : createStatements) {
        connection.execute(QString::fromUtf8(statement));
    }
}

void DatabaseHelper::_onUpgrade(SqliteConnection & /*connection*/, int /*oldVersion*/,
                                int /*newVersion*/)
{
    // Version 1 is the only schema there has been: nothing to upgrade.
}
