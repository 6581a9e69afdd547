#pragma once

#include "database/models/base_model.h"
#include "database/row_map.h"

#include <QDateTime>
#include <QString>

#include <optional>

class RowReader;
struct TableReadCache;

// An animal of the register, stored in "Animals".
class Animal final : public BaseModel
{
public:
    static constexpr char table[] = "Animals";

    Animal(std::optional<qint64> id, QString name, std::optional<qint64> sireId,
           std::optional<qint64> damId, QString sex, QDateTime dateOfBirth,
           std::optional<QString> photoPath, std::optional<QString> pedigreePath,
           std::optional<qint64> breedId);

    // Throws RecordError for a value of the wrong kind or a date of birth that is not
    // ISO 8601. Further columns are ignored.
    static Animal fromMap(const RowMap &row);
    // The same, for one of the rows of a whole table read with one cache.
    static Animal fromMap(const RowMap &row, TableReadCache &cache);

    QString tableName() const override;
    // id, name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath, breedId.
    RowMap toMap() const override;

    QString name;
    // Row id of the sire; 0 when none is recorded (the column is never NULL).
    std::optional<qint64> sireId;
    // Row id of the dam; 0 when none is recorded.
    std::optional<qint64> damId;
    // "m" male, "f" female, "u" unknown.
    QString sex;
    // Local time; stored as formatDateTimeText() writes it.
    QDateTime dateOfBirth;
    std::optional<QString> photoPath;
    std::optional<QString> pedigreePath;
    std::optional<qint64> breedId;

private:
    static Animal fromReader(const RowReader &reader);
};
