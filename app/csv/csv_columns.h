#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What one column of an imported file holds.
enum class CsvColumn
{
    Ignore,
    Id,
    Name,
    Sex,
    DateOfBirth,
    SireId,
    SireName,
    DamId,
    DamName,
    Breed,
    // A custom field: "Breed / Field" or the bare field name, found in the line's breed.
    CustomField,
};

// The roles in the order the choice offers them (without CustomField, which is one choice a
// field).
QList<CsvColumn> csvColumnChoices();
// The column's name as an exported file heads it: "id", "name", "sex", "date of birth",
// "sire id", "sire name", "dam id", "dam name", "breed"; "Ignore" for Ignore.
QString csvColumnTitle(CsvColumn column);

struct CsvColumnMapping
{
    CsvColumn column = CsvColumn::Ignore;
    // For a custom field: the header as written, "Breed / Field" or the bare field name.
    QString customField;
    friend bool operator==(const CsvColumnMapping &, const CsvColumnMapping &) = default;
};

// The role that a header names, in English, German, French or Spanish, in the words breeders
// use; a header that names none of them is a custom field of that name (a formula's guard
// removed).
CsvColumnMapping matchCsvHeader(const QString &header);
QList<CsvColumnMapping> matchCsvHeaders(const QStringList &header);

// "m", "f" or "u" for a sex as breeders write it ("dog", "Hündin", "mâle", "hembra", "M", "W"…);
// an empty value is "u". Nothing for a value that names no sex.
std::optional<QString> parseCsvSex(QStringView value);

// How the dates of a file written with slashes are read.
enum class CsvDateOrder
{
    // Not chosen: found from the file's own dates.
    Unknown,
    DayFirst,
    MonthFirst,
};

// yyyy-MM-dd, dd.MM.yyyy, and dd/MM/yyyy or MM/dd/yyyy as order says (nothing for a slash date
// while it is Unknown). Days and months may have one digit. Nothing for any other text and for
// a day that does not exist (31.02.2020).
std::optional<QDate> parseCsvDate(QStringView value, CsvDateOrder order);

// The order of the slash dates among values: the one in which every slash date reads, or the
// one in which more of them read; Unknown when every one reads both ways with different days
// (the file must say), and also when there are none.
struct CsvDateOrderFinding
{
    CsvDateOrder order = CsvDateOrder::Unknown;
    bool ambiguous = false;
};
CsvDateOrderFinding findCsvDateOrder(const QStringList &values);
