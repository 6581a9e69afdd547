/*
 * Converts custom fields between stored rows and objects. Three members change form on the way:
 * the options are one joined text in the row, the type is a stored name, and the pedigree flag is
 * an integer. fromMap() and toMap() have to stay mirror images for these.
 */
#include "database/models/custom_field.h"

#include "database/models/row_reader.h"

namespace {

const QChar optionSeparator = u'|';

} // namespace

CustomField::CustomField(std::optional<qint64> id, qint64 breedId, QString fieldName,
                         CustomFieldType fieldType, std::optional<QStringList> dropdownOptions,
                         bool includeInPedigree, qint64 displayOrder)
    : BaseModel(id), breedId(breedId), fieldName(std::move(fieldName)), fieldType(fieldType),
      dropdownOptions(std::move(dropdownOptions)), includeInPedigree(includeInPedigree),
      displayOrder(displayOrder)
{}

CustomField CustomField::fromMap(const RowMap &row)
{
    const RowReader reader(row, QLatin1StringView(table));
    std::optional<QStringList> options;
    // NULL leaves the options without a value. split() keeps empty parts: "red|blue" gives two
    // options, "red||blue" three with an empty one between.
    if (const std::optional<QString> joined =
            reader.textOrNull(QStringLiteral("dropdownOptions"))) {
        options = joined->split(optionSeparator);
    }
    // Fetched as a raw value so that a wrong kind does not throw: get_if yields a null pointer for
    // a text or NULL, and the flag is then false, as it is for the integer 2.
    const SqlValue include = reader.value(QStringLiteral("includeInPedigree"));
    const auto *includeNumber = std::get_if<qint64>(&include);
    return CustomField(reader.integerOrNull(QStringLiteral("id")),
                       reader.integer(QStringLiteral("breedId")),
                       reader.text(QStringLiteral("fieldName")),
                       customFieldTypeFromStored(reader.value(QStringLiteral("fieldType"))),
                       std::move(options), includeNumber && *includeNumber == 1,
                       reader.integerOrNull(QStringLiteral("displayOrder")).value_or(0));
}

QString CustomField::tableName() const
{
    return QString::fromLatin1(table);
}

RowMap CustomField::toMap() const
{
    SqlValue options;
    if (dropdownOptions) {
        options = dropdownOptions->join(optionSeparator);
    }
    // The flag is written as a qint64 because fromMap() accepts no other kind: true goes out as 1
    // and reads back as true.
    return {
        {QStringLiteral("id"), sqlValueOrNull(id)},
        {QStringLiteral("breedId"), breedId},
        {QStringLiteral("fieldName"), fieldName},
        {QStringLiteral("fieldType"), customFieldTypeName(fieldType)},
        {QStringLiteral("dropdownOptions"), options},
        {QStringLiteral("includeInPedigree"), qint64(includeInPedigree ? 1 : 0)},
        {QStringLiteral("displayOrder"), displayOrder},
    };
}
