/*
 * Converts breeds between rows and objects: fromMap() looks each column up by name, and toMap()
 * writes the same three columns back, with a missing id or description as NULL.
 */
#include "database/models/breed.h"

#include "database/models/row_reader.h"

Breed::Breed(std::optional<qint64> id, QString name, std::optional<QString> description)
    : BaseModel(id), name(std::move(name)), description(std::move(description))
{}

Breed Breed::fromMap(const RowMap &row)
{
    const RowReader reader(row, QLatin1StringView(table));
    return Breed(reader.integerOrNull(QStringLiteral("id")), reader.text(QStringLiteral("name")),
                 reader.textOrNull(QStringLiteral("description")));
}

QString Breed::tableName() const
{
    return QString::fromLatin1(table);
}

RowMap Breed::toMap() const
{
    return {
        {QStringLiteral("id"), sqlValueOrNull(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), sqlValueOrNull(description)},
    };
}
