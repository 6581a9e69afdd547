/*
 * Converts animals between stored rows and objects. Both fromMap() overloads wrap the row in a
 * RowReader, one with a cache shared between rows and one without, and hand it to fromReader(), so
 * a row is decoded by the same steps either way. toMap() goes the other way and lists the columns
 * in the order in which fromReader() reads them; a new column needs an entry in both.
 */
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
QString sharedSexCode(QByteArrayView code)
{
    static const QString codes[] = {QStringLiteral("m"), QStringLiteral("f"), QStringLiteral("u")};
    for (const QString &shared : codes) {
        // The size is checked first because front() needs a non-empty view. "m" matches and
        // returns a QString sharing the static one's data; "male" or an empty text matches none
        // and is converted below as it stands.
        if (code.size() == 1 && code.front() == char(shared.front().unicode())) {
            return shared;
        }
    }
    return QString::fromUtf8(code);
}

} // namespace

Animal Animal::fromMap(const RowMap &row)
{
    return fromReader(RowReader(row, QLatin1StringView(table)));
}

Animal Animal::fromMap(const RowMap &row, TableReadCache &cache)
{
    return fromReader(RowReader(row, QLatin1StringView(table), cache));
}

Animal Animal::fromReader(const RowReader &reader)
{
    // Read in the table's column order: the reader finds each column where the last one ended,
    // and the first wrong value in that order is the one reported.
    std::optional<qint64> id = reader.integerOrNull(QStringLiteral("id"));
    QString name = reader.text(QStringLiteral("name"));
    QString sex = sharedSexCode(reader.utf8(QStringLiteral("sex")));
    QDateTime dateOfBirth = reader.dateTime(QStringLiteral("dateOfBirth"));
    std::optional<qint64> sireId = reader.integerOrNull(QStringLiteral("sireId"));
    std::optional<qint64> damId = reader.integerOrNull(QStringLiteral("damId"));
    std::optional<QString> photoPath = reader.textOrNull(QStringLiteral("photoPath"));
    std::optional<QString> pedigreePath = reader.textOrNull(QStringLiteral("pedigreePath"));
    std::optional<qint64> breedId = reader.integerOrNull(QStringLiteral("breedId"));
    // The named locals above fix the reading order: C++ leaves open the order in which arguments
    // are evaluated, and this constructor takes sireId and damId before sex.
    return Animal(id, std::move(name), sireId, damId, std::move(sex), std::move(dateOfBirth),
                  std::move(photoPath), std::move(pedigreePath), breedId);
}

QString Animal::tableName() const
{
    return QString::fromLatin1(table);
}

RowMap Animal::toMap() const
{
    // An invalid date gives a null QString, which becomes an empty SqlValue below; wrapped
    // directly it would count as a text value instead of NULL.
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
