#pragma once

#include "database/models/base_model.h"
#include "database/row_map.h"

#include <QString>

#include <optional>

// A breed, stored in "Breeds"; its name is unique.
class Breed final : public BaseModel
{
public:
    static constexpr char table[] = "Breeds";

    Breed(std::optional<qint64> id, QString name, std::optional<QString> description);

    // Throws RecordError for a value of the wrong kind. Further columns are ignored.
    static Breed fromMap(const RowMap &row);

    QString tableName() const override;
    // id, name, description.
    RowMap toMap() const override;

    QString name;
    std::optional<QString> description;
};
