/*
 * Converts the breeder's details between their stored row and an object. The column names are
 * spelled out in both fromMap() and toMap(), so a renamed column has to change in both, or a saved
 * value is no longer found when it is read.
 */
#include "database/models/breeder_settings.h"

#include "database/models/row_reader.h"

BreederSettings::BreederSettings(std::optional<qint64> id, QString breederName,
                                 std::optional<QString> email, std::optional<QString> phone,
                                 std::optional<QString> address, std::optional<QString> website)
    : BaseModel(id), breederName(std::move(breederName)), email(std::move(email)),
      phone(std::move(phone)), address(std::move(address)), website(std::move(website))
{}

BreederSettings BreederSettings::fromMap(const RowMap &row)
{
    const RowReader reader(row, QLatin1StringView(table));
    // Only the name is read as a required text; the contact details may be NULL and then stay
    // without a value.
    return BreederSettings(
        reader.integerOrNull(QStringLiteral("id")), reader.text(QStringLiteral("breederName")),
        reader.textOrNull(QStringLiteral("email")), reader.textOrNull(QStringLiteral("phone")),
        reader.textOrNull(QStringLiteral("address")), reader.textOrNull(QStringLiteral("website")));
}

QString BreederSettings::tableName() const
{
    return QString::fromLatin1(table);
}

RowMap BreederSettings::toMap() const
{
    // A missing detail still gets its entry, holding NULL, so the map has the same columns for
    // every record.
    return {
        {QStringLiteral("id"), sqlValueOrNull(id)},
        {QStringLiteral("breederName"), breederName},
        {QStringLiteral("email"), sqlValueOrNull(email)},
        {QStringLiteral("phone"), sqlValueOrNull(phone)},
        {QStringLiteral("address"), sqlValueOrNull(address)},
        {QStringLiteral("website"), sqlValueOrNull(website)},
    };
}
