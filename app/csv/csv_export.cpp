/*
 * Turns a register snapshot into separated text, and writes such text to disk. The header is laid
 * out first, nine fixed columns followed by the custom ones, and the maps built along with it then
 * tell which cell of an animal's line a stored value fills. Building the text touches no file; the
 * caller passes it on to be written, and a failed write ends in a CsvError.
 */
#include "csv/csv_export.h"

#include "csv/csv_columns.h"
#include "csv/csv_error.h"
#include "csv/csv_writer.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Codes other than "m" and "f", an empty one included, come out as "unknown", so the cell is never
// blank.
QString sexText(const QString &code)
{
    if (code == u"m")
        return u"male"_s;
    if (code == u"f")
        return u"female"_s;
    return u"unknown"_s;
}

} // namespace

RegisterCsv registerCsv(const RegisterSnapshot &snapshot, QChar separator,
                        const std::optional<QString> &nameFilter)
{
    QHash<qint64, QString> breedNames;
    for (const RegisterSnapshot::Breed &breed : snapshot.breeds)
        breedNames.insert(breed.id, breed.name);

    // A field name that two breeds share needs the breed to tell the columns apart.
    QHash<QString, QSet<qint64>> breedsByFieldName;
    // The set counts breeds, not fields: two fields of one name within a single breed do not force
    // the qualified title.
    for (const RegisterSnapshot::Field &field : snapshot.fields)
        breedsByFieldName[field.name].insert(field.breedId);
    QStringList header;
    for (const CsvColumn column :
         {CsvColumn::Id, CsvColumn::Name, CsvColumn::Sex, CsvColumn::DateOfBirth, CsvColumn::SireId,
          CsvColumn::SireName, CsvColumn::DamId, CsvColumn::DamName, CsvColumn::Breed})
        header.append(csvColumnTitle(column));
    // Index of the first custom column. Values are stored only from here on, so neither a fixed
    // cell nor the -1 of a field without a column is written to.
    const qsizetype fixedColumns = header.size();
    QHash<qint64, qsizetype> columnOfField;
    QHash<QString, qsizetype> columnOfTitle;
    // Breeds in name order, each breed's fields in display order.
    for (const RegisterSnapshot::Breed &breed : snapshot.breeds) {
        for (const RegisterSnapshot::Field &field : snapshot.fields) {
            if (field.breedId != breed.id)
                continue;
            // A field called "Sex" or "Born" alone would be read back as that column.
            const bool qualified = breedsByFieldName.value(field.name).size() > 1 ||
                                   matchCsvHeader(field.name).column != CsvColumn::CustomField;
            const QString title = qualified ? breed.name + u" / "_s + field.name : field.name;
            auto column = columnOfTitle.constFind(title);
            // Titles that come out equal share one column; the later field is mapped to the column
            // made for the earlier one.
            if (column == columnOfTitle.cend()) {
                header.append(title);
                column = columnOfTitle.insert(title, header.size() - 1);
            }
            columnOfField.insert(field.id, *column);
        }
    }

    // Taken from all animals before the filter applies, so a parent that the filter hides is still
    // named on its offspring's line.
    QHash<qint64, QString> names;
    names.reserve(snapshot.animals.size());
    for (const RegisterSnapshot::Animal &animal : snapshot.animals)
        names.insert(animal.id, animal.name);
    // Pointers into the snapshot, valid as long as snapshot.values is left unchanged.
    QHash<qint64, QList<const RegisterSnapshot::Value *>> valuesOf;
    for (const RegisterSnapshot::Value &value : snapshot.values)
        valuesOf[value.animalId].append(&value);

    const std::optional<QString> filter =
        nameFilter && !nameFilter->isEmpty() ? std::optional(nameFilter->toLower()) : std::nullopt;
    RegisterCsv csv;
    QString &out = csv.text;
    out.reserve(snapshot.animals.size() * 64);
    appendCsvLine(out, header, separator);
    QStringList line;
    const auto parentId = [](qint64 id) {
        return id > 0 ? QString::number(id) : QString();
    };
    for (const RegisterSnapshot::Animal &animal : snapshot.animals) {
        if (filter && !animal.name.toLower().contains(*filter))
            continue;
        // Must keep the order of the fixed titles above. A parent missing from the snapshot keeps
        // its id here but gets an empty name.
        line = {QString::number(animal.id),
                animal.name,
                sexText(animal.sex),
                animal.dateOfBirth.toString(Qt::ISODate),
                parentId(animal.sireId),
                names.value(animal.sireId),
                parentId(animal.damId),
                names.value(animal.damId),
                animal.breedId ? breedNames.value(*animal.breedId) : QString()};
        // Pads the line with empty cells, from 9 to 12 with three custom columns, which makes
        // line[column] below a valid index.
        line.resize(header.size());
        for (const RegisterSnapshot::Value *value : valuesOf.value(animal.id)) {
            const qsizetype column = columnOfField.value(value->fieldId, -1);
            if (column >= fixedColumns)
                line[column] = value->text;
        }
        appendCsvLine(out, line, separator);
        ++csv.animals;
    }
    return csv;
}

QChar localeCsvSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == u"," ? u';' : u',';
}

void writeCsvFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    // Throws, so nothing after a failed step runs. The reason is read from the file before
    // cancelWriting, since the caller evaluates the argument first.
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        throw CsvError(u"Cannot write \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    if (file.write(bytes) != bytes.size())
        fail(file.errorString());
    // QSaveFile has written to a temporary file until now; commit puts it in the target's place,
    // and without it an existing file stays as it was.
    if (!file.commit())
        fail(file.errorString());
}
