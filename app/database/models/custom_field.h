#pragma once

#include "database/models/base_model.h"
#include "database/models/custom_field_type.h"
#include "database/row_map.h"

#include <QString>
#include <QStringList>

#include <optional>

// A custom field that a breed defines, stored in "CustomFields".
class CustomField final : public BaseModel
{
public:
    static constexpr char table[] = "CustomFields";

    CustomField(std::optional<qint64> id, qint64 breedId, QString fieldName,
                CustomFieldType fieldType, std::optional<QStringList> dropdownOptions,
                bool includeInPedigree, qint64 displayOrder);

    // Throws RecordError when id, breedId, fieldName, dropdownOptions or displayOrder holds the
    // wrong kind of value. An unknown fieldType reads as text; includeInPedigree is true only
    // for the integer 1; a NULL displayOrder reads as 0. Further columns are ignored.
    static CustomField fromMap(const RowMap &row);

    QString tableName() const override;
    // id, breedId, fieldName, fieldType, dropdownOptions, includeInPedigree, displayOrder.
    // The options are stored joined by "|"; an option holding "|" reads back as two.
    RowMap toMap() const override;

    qint64 breedId;
    QString fieldName;
    CustomFieldType fieldType;
    std::optional<QStringList> dropdownOptions;
    bool includeInPedigree;
    // Position of the field within its breed, ascending.
    qint64 displayOrder;
};
