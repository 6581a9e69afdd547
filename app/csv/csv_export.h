#pragma once

#include "database/register_exchange.h"

#include <QChar>
#include <QString>

#include <optional>

// The register as a table: id, name, sex, date of birth (yyyy-MM-dd), sire id and name, dam id
// and name, breed, then one column per custom field, headed by its name, or "Breed / Field"
// where two breeds have a field of that name or the name alone would head another column. With a
// name filter, only the animals whose lower-cased name contains the lower-cased filter, as the
// animal list shows them.
struct RegisterCsv
{
    QString text;
    qsizetype animals = 0;
};
RegisterCsv registerCsv(const RegisterSnapshot &snapshot, QChar separator,
                        const std::optional<QString> &nameFilter = std::nullopt);

// The separator a spreadsheet of this locale expects: a semicolon where numbers are written
// with a decimal comma, a comma elsewhere.
QChar localeCsvSeparator(const QLocale &locale);

// Writes text as UTF-8 with a byte-order mark, so that spreadsheets read its letters right;
// the file is replaced only once it is complete. Throws CsvError saying why it could not be
// written.
void writeCsvFile(const QString &path, const QString &text);
