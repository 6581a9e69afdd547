#pragma once

#include "database/models/base_model.h"
#include "database/row_map.h"

#include <QString>

#include <optional>

// The breeder's details printed on pedigrees, stored in "BreederSettings" (one row).
class BreederSettings final : public BaseModel
{
public:
    static constexpr char table[] = "BreederSettings";

    BreederSettings(std::optional<qint64> id, QString breederName, std::optional<QString> email,
                    std::optional<QString> phone, std::optional<QString> address,
                    std::optional<QString> website);

    // Throws RecordError for a value of the wrong kind. Further columns are ignored.
    static BreederSettings fromMap(const RowMap &row);

    QString tableName() const override;
    // id, breederName, email, phone, address, website.
    RowMap toMap() const override;

    QString breederName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> website;
};
