#include "database/checked_register.h"

#include "database/decode_table.h"
#include "database/models/row_reader.h"
#include "database/sqlite_connection.h"

namespace {

std::optional<qint64> integerAt(const RowMap &row, qsizetype column)
{
    const SqlValue value = row.valueAt(column);
    if (const auto *integer = std::get_if<qint64>(&value))
        return *integer;
    return std::nullopt;
}

QString textAt(const RowMap &row, qsizetype column)
{
    const SqlValue value = row.valueAt(column);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    return {};
}

// Runs sql and hands each row to eachRow.
template <typename EachRow>
void readRows(SqliteConnection &connection, const QString &sql, EachRow eachRow)
{
    connection.prepare(sql).readEach(eachRow);
}

} // namespace

CheckedRegister readCheckedRegister(SqliteConnection &connection)
{
    CheckedRegister read;
    TableReadCache cache;
    read.animals =
        decodeTable<Animal>(connection, QString::fromLatin1(Animal::table),
                            [&cache](const RowMap &row) { return Animal::fromMap(row, cache); });
    read.animalIds.reserve(read.animals.records.size());
    readRows(connection, QStringLiteral("SELECT id FROM Animals"), [&read](const RowMap &row) {
        if (const std::optional<qint64> id = integerAt(row, 0))
            read.animalIds.push_back(*id);
    });
    readRows(connection, QStringLiteral("SELECT id, name FROM Breeds"), [&read](const RowMap &row) {
        if (const std::optional<qint64> id = integerAt(row, 0))
            read.breeds.push_back({*id, textAt(row, 1)});
    });
    readRows(connection, QStringLiteral("SELECT id, breedId, fieldName FROM CustomFields"),
             [&read](const RowMap &row) {
                 if (const std::optional<qint64> id = integerAt(row, 0))
                     read.fields.push_back({*id, integerAt(row, 1), textAt(row, 2)});
             });
    readRows(connection,
             QStringLiteral("SELECT animalId, customFieldId FROM CustomFieldValues "
                            "WHERE value IS NOT NULL"),
             [&read](const RowMap &row) {
                 const std::optional<qint64> animalId = integerAt(row, 0);
                 const std::optional<qint64> fieldId = integerAt(row, 1);
                 if (animalId && fieldId)
                     read.values.push_back({*animalId, *fieldId});
             });
    return read;
}
