#pragma once

#include "database/row_map.h"

#include <QString>

#include <optional>

// The common base of the stored records: each kind lives in one table and converts itself to
// the row written there.
class BaseModel
{
public:
    virtual ~BaseModel() = default;

    // The table that holds records of this kind.
    virtual QString tableName() const = 0;
    // One entry per column of the table, id included (null for a record not yet inserted), in
    // the column order of the statements built from it.
    virtual RowMap toMap() const = 0;

    // The row id; null until the record has been inserted.
    std::optional<qint64> id;

protected:
    explicit BaseModel(std::optional<qint64> id) : id(id) {}
    BaseModel(const BaseModel &) = default;
    BaseModel &operator=(const BaseModel &) = default;
};
