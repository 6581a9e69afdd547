#include "database/models/animal.h"

#include "database/models/date_time_text.h"
#include "database/models/row_reader.h"

Animal::Animal(std::optional<qint64> id, QString name, std::optional<qint64> sireId,
               std::optional<qint64> damId, QString sex, QDateTime dateOfBirth,
               std::optional<QString> photoPath, std::optional<QString> pedigreePath,
               std::optional<qint64> breedId)
    : BaseModel(id), name(std::move(name)), sireId(sireId), damId(damId), sex(std::move(sex)),
      dateOfBirth(std::move(dateOfBirth)), photoPath(std::move(photoPath)),
      pedigreePath(std::move(pedigreePath)), breedId(breedId)
{}

namespace {

// The three codes the editor writes, shared by every record rather than one copy per row.
QString sharedSexCode(QString code)
{
    static const QString codes[] = {QStringLiteral("m"), QStringLiteral("f"), QStringLiteral("u")};
    for (const QString &shared : codes) {
        if (code == shared) {
            return shared;
        }
    }
    return code;
}

} // namespace

Animal Animal::fromMap(const RowMap &row)
{
    DateTimeTextReader dates;
    return fromMap(row, dates);
}

Animal Animal::fromMap(const RowMap &row, DateTimeTextReader &dates)
{
    const RowReader reader(row, QString::fromLatin1(table));
    return Animal(reader.integerOrNull(QStringLiteral("id")), reader.text(QStringLiteral("name")),
                  reader.integerOrNull(QStringLiteral("sireId")),
                  reader.integerOrNull(QStringLiteral("damId")),
                  sharedSexCode(reader.text(QStringLiteral("sex"))),
                  reader.dateTime(QStringLiteral("dateOfBirth"), dates),
                  reader.textOrNull(QStringLiteral("photoPath")),
                  reader.textOrNull(QStringLiteral("pedigreePath")),
                  reader.integerOrNull(QStringLiteral("breedId")));
}

QString Animal::tableName() const
{
    return QString::fromLatin1(table);
}

RowMap Animal::toMap() const
{
    const QString dateText = formatDateTimeText(dateOfBirth);
    return {
        {QStringLiteral("id"), sqlValueOrNull(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("sex"), sex},
        {QStringLiteral("dateOfBirth"), dateText.isNull() ? SqlValue() : SqlValue(dateText)},
        {QStringLiteral("sireId"), sqlValueOrNull(sireId)},
        {QStringLiteral("damId"), sqlValueOrNull(damId)},
        {QStringLiteral("photoPath"), sqlValueOrNull(photoPath)},
        {QStringLiteral("pedigreePath"), sqlValueOrNull(pedigreePath)},
        {QStringLiteral("breedId"), sqlValueOrNull(breedId)},
    };
}
