/*
 * Finds animals and their printed fields by searching the flat row lists of PedigreeData. A
 * position is resolved from the subject by reading a parent id from the current row and looking up
 * the row with that id, once per step. The returned references and pointers lead into data.rows,
 * so they hold only while that list lives unchanged.
 */
#include "pedigree_positions.h"

#include "pedigree/pedigree_error.h"

#include "database/models/row_reader.h"

namespace {

// The rows come from the ancestry query, named after its table expression.
std::optional<qint64> pedigreeInteger(const RowMap &row, const QString &column)
{
    return RowReader(row, QLatin1StringView("pedigree")).integerOrNull(column);
}

std::optional<qint64> fieldInteger(const RowMap &row, const QString &column)
{
    return RowReader(row, QLatin1StringView("CustomFieldValues")).integerOrNull(column);
}

} // namespace

QLatin1StringView parentColumn(ParentSide side)
{
    return side == ParentSide::Sire ? QLatin1StringView("sireId") : QLatin1StringView("damId");
}

const RowMap &pedigreeSubject(const PedigreeData &data)
{
    for (const RowMap &row : data.rows) {
        if (pedigreeInteger(row, QStringLiteral("depth")) == 1) {
            return row;
        }
    }
    throw PedigreeError(QStringLiteral("The animal is not in the database"));
}

const RowMap *pedigreeParent(const PedigreeData &data, const RowMap &animal, ParentSide side)
{
    const std::optional<qint64> parentId = pedigreeInteger(animal, QString(parentColumn(side)));
    if (!parentId || *parentId == 0) {
        return nullptr;
    }
    for (const RowMap &row : data.rows) {
        // parentId holds a value here, so a row with a null id, such as a planned litter's, never
        // matches.
        if (pedigreeInteger(row, QStringLiteral("id")) == parentId) {
            return &row;
        }
    }
    return nullptr;
}

const RowMap *resolvePedigreePosition(const PedigreeData &data, QStringView position)
{
    const RowMap *animal = &pedigreeSubject(data);
    // "SD" moves to the sire, then to that sire's dam. Letters are checked as they are reached:
    // "SX" returns null when the sire is missing and throws only when he is found.
    for (const QChar step : position) {
        if (step != u'S' && step != u'D') {
            throw PedigreeError(QStringLiteral("\"%1\" is not a pedigree position").arg(position));
        }
        animal = pedigreeParent(data, *animal, step == u'S' ? ParentSide::Sire : ParentSide::Dam);
        if (!animal) {
            return nullptr;
        }
    }
    return animal;
}

QList<RowMap> pedigreeFieldRows(const PedigreeData &data, const RowMap &animal)
{
    const std::optional<qint64> animalId = pedigreeInteger(animal, QStringLiteral("id"));
    QList<RowMap> printed;
    for (const RowMap &field : data.fieldRows) {
        // Matching rows keep the order of data.fieldRows, which is therefore the order on the
        // card.
        if (fieldInteger(field, QStringLiteral("animalId")) == animalId &&
            fieldInteger(field, QStringLiteral("includeInPedigree")) == 1) {
            printed.append(field);
        }
    }
    return printed;
}
