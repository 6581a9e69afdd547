#pragma once

#include "csv/csv_columns.h"
#include "csv/csv_reader.h"
#include "database/register_exchange.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CsvImportOptions
{
    // Unknown reads the order from the file's own dates; when they do not tell, every slash
    // date is refused until the order is chosen.
    CsvDateOrder dateOrder = CsvDateOrder::Unknown;
    bool createMissingBreeds = true;
    // Lines whose name and date of birth an animal of the register already has.
    bool skipDuplicates = true;
};

// Something about one line of the file, in words for the user. A refused line is left out of
// the import as faulty, a skipped one as already present; a warning keeps the line.
struct CsvImportIssue
{
    enum class Kind
    {
        Refused,
        Skipped,
        Warning,
    };
    qsizetype line = 0;
    Kind kind = Kind::Warning;
    QString text;
};

struct CsvImportPlan
{
    ImportBatch batch;
    // The line of the file of each of the batch's animals.
    QList<qsizetype> lines;
    // By line, refusals and warnings together.
    QList<CsvImportIssue> issues;
    qsizetype refusedLines = 0;
    // Lines whose animal the register already holds, and how many of them are left out.
    qsizetype duplicates = 0;
    qsizetype skippedDuplicates = 0;
    // Breeds that the file names and the register does not hold, in the file's order.
    QStringList missingBreeds;
    // Every slash date read both ways and no order was chosen.
    bool dateOrderAmbiguous = false;

    bool hasRefusals() const { return refusedLines > 0; }
};

// Checks every line of table, read with columns, against the register: refuses lines without a
// name, with a date of birth that is missing, unreadable or impossible, or a sex that names none,
// and finds each parent by id or by name, among the file's other lines first (earlier or later),
// then in the register. A parent found nowhere or more than once is left unknown with a
// warning; a parent of the other sex, or born after its offspring, is kept with one.
CsvImportPlan planCsvImport(const CsvTable &table, const QList<CsvColumnMapping> &columns,
                            const RegisterSnapshot &snapshot, const CsvImportOptions &options);
