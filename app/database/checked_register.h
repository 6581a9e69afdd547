#pragma once

#include "database/decoded_records.h"
#include "database/models/animal.h"

#include <QString>

#include <optional>
#include <vector>

class SqliteConnection;

// What the register check looks at, read whole on the database worker: the animals as records,
// and of the other tables only the columns the check needs, read leniently so that a row of odd
// values still takes part.
struct CheckedRegister
{
    struct Breed
    {
        qint64 id = 0;
        QString name;
    };
    struct Field
    {
        qint64 id = 0;
        std::optional<qint64> breedId;
        QString name;
    };
    // One stored custom field value; a NULL value is none and is not read.
    struct Value
    {
        qint64 animalId = 0;
        qint64 customFieldId = 0;
    };

    DecodedRecords<Animal> animals;
    // When a row of "Animals" cannot be read as a record: the id of every row, readable or not,
    // so that a parent whose row cannot be read is not taken for one with no row. Otherwise
    // empty, since every row is among the records.
    std::vector<qint64> animalIds;
    std::vector<Breed> breeds;
    std::vector<Field> fields;
    std::vector<Value> values;
};

// Reads the whole register for the check, in one job on the worker.
CheckedRegister readCheckedRegister(SqliteConnection &connection);
