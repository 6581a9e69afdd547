/*
 * Checks how the headers, sex words and dates of a CSV file are understood. A test with a _data
 * twin runs once per row of it, each row pairing an input with the result expected. Slash dates
 * take two steps: findCsvDateOrder looks through a whole column for an order, and parseCsvDate
 * takes such an order to read one value. The tests share no state.
 */
#include "csv/csv_columns.h"

#include <QTest>

Q_DECLARE_METATYPE(CsvColumn)
Q_DECLARE_METATYPE(CsvDateOrder)

class TestCsvColumns : public QObject
{
    Q_OBJECT

private slots:
    void matchesHeadersInFourLanguages_data();
    void matchesHeadersInFourLanguages();
    void secondColumnOfARoleIsIgnored();
    void readsSexWords_data();
    void readsSexWords();
    void readsDates_data();
    void readsDates();
    void findsTheOrderOfSlashDates_data();
    void findsTheOrderOfSlashDates();
};

// The rows vary in case as well as language, and the fuller wording decides the role: "sire id" is
// SireId where "Sire" alone is SireName. Words that fit no role become a custom field, while a
// header of blanks is ignored.
void TestCsvColumns::matchesHeadersInFourLanguages_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<CsvColumn>("column");
    const std::pair<const char *, CsvColumn> rows[] = {
        {"id", CsvColumn::Id},
        {"Name", CsvColumn::Name},
        {"Nom", CsvColumn::Name},
        {"nombre", CsvColumn::Name},
        {"Geschlecht", CsvColumn::Sex},
        {"Sexe", CsvColumn::Sex},
        {"Sexo", CsvColumn::Sex},
        {"Gender", CsvColumn::Sex},
        {"date of birth", CsvColumn::DateOfBirth},
        {"DOB", CsvColumn::DateOfBirth},
        {"Born", CsvColumn::DateOfBirth},
        {"Geburtsdatum", CsvColumn::DateOfBirth},
        {"Date de naissance", CsvColumn::DateOfBirth},
        {"Fecha de nacimiento", CsvColumn::DateOfBirth},
        {"sire id", CsvColumn::SireId},
        {"Vater-ID", CsvColumn::SireId},
        {"Sire", CsvColumn::SireName},
        {"father", CsvColumn::SireName},
        {"Vater", CsvColumn::SireName},
        {"Père", CsvColumn::SireName},
        {"PADRE", CsvColumn::SireName},
        {"dam id", CsvColumn::DamId},
        {"Dam", CsvColumn::DamName},
        {"Mother", CsvColumn::DamName},
        {"Mutter", CsvColumn::DamName},
        {"mère", CsvColumn::DamName},
        {"Madre", CsvColumn::DamName},
        {"Breed", CsvColumn::Breed},
        {"Rasse", CsvColumn::Breed},
        {"Race", CsvColumn::Breed},
        {"Raza", CsvColumn::Breed},
        {"Coat colour", CsvColumn::CustomField},
        {"Labrador / Colour", CsvColumn::CustomField},
        {"   ", CsvColumn::Ignore},
    };
    for (const auto &[header, column] : rows)
        QTest::newRow(header) << QString::fromUtf8(header) << column;
}

void TestCsvColumns::matchesHeadersInFourLanguages()
{
    QFETCH(QString, header);
    QFETCH(CsvColumn, column);
    const CsvColumnMapping mapping = matchCsvHeader(header);
    QCOMPARE(mapping.column, column);
    // Only a custom field carries a name, with its outer blanks removed; for the other roles an
    // empty one is expected. A null and an empty QString compare equal.
    QCOMPARE(mapping.customField, column == CsvColumn::CustomField ? header.trimmed() : QString());
}

void TestCsvColumns::secondColumnOfARoleIsIgnored()
{
    const QList<CsvColumnMapping> mappings = matchCsvHeaders({"Name", "Rufname", "Farbe", "Farbe"});
    QCOMPARE(mappings[0].column, CsvColumn::Name);
    // Ignore rather than CustomField shows that "Rufname" was recognised as a second name column.
    // Custom fields are no role, so "Farbe" may come twice.
    QCOMPARE(mappings[1].column, CsvColumn::Ignore);
    QCOMPARE(mappings[2].column, CsvColumn::CustomField);
    QCOMPARE(mappings[3].column, CsvColumn::CustomField);
}

void TestCsvColumns::readsSexWords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("code");
    const std::pair<const char *, const char *> rows[] = {
        {"dog", "m"},     {"Bitch", "f"}, {"Rüde", "m"},     {"Hündin", "f"}, {"mâle", "m"},
        {"femelle", "f"}, {"macho", "m"}, {"hembra", "f"},   {"M", "m"},      {"F", "f"},
        {"W", "f"},       {"male", "m"},  {" female ", "f"}, {"", "u"},       {"unknown", "u"},
        {"?", "u"},       {"puppy", ""},  {"mf", ""}};
    for (const auto &[value, code] : rows)
        QTest::newRow(*value ? value : "empty")
            << QString::fromUtf8(value) << QString::fromUtf8(code);
}

void TestCsvColumns::readsSexWords()
{
    QFETCH(QString, value);
    QFETCH(QString, code);
    const std::optional<QString> sex = parseCsvSex(value);
    // value_or turns "no result" into an empty string, which is how the rows for "puppy" and "mf"
    // expect a refusal. A blank value is no refusal: it gives "u", as "unknown" does.
    QCOMPARE(sex.value_or(QString()), code);
}

void TestCsvColumns::readsDates_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<CsvDateOrder>("order");
    QTest::addColumn<QDate>("date");
    QTest::newRow("ISO") << "2020-02-29" << CsvDateOrder::Unknown << QDate(2020, 2, 29);
    // Dots need no order: 1.2.2020 is 1 February even with Unknown.
    QTest::newRow("dotted") << "1.2.2020" << CsvDateOrder::Unknown << QDate(2020, 2, 1);
    // The same text follows in three rows: 3 April with the day first, 4 March with the month
    // first, and no date at all while the order is unknown.
    QTest::newRow("day first") << "03/04/2021" << CsvDateOrder::DayFirst << QDate(2021, 4, 3);
    QTest::newRow("month first") << "03/04/2021" << CsvDateOrder::MonthFirst << QDate(2021, 3, 4);
    QTest::newRow("slash without an order") << "03/04/2021" << CsvDateOrder::Unknown << QDate();
    QTest::newRow("31 February") << "31.02.2020" << CsvDateOrder::Unknown << QDate();
    QTest::newRow("29 February of 2021") << "2021-02-29" << CsvDateOrder::Unknown << QDate();
    QTest::newRow("month 13") << "13/13/2020" << CsvDateOrder::DayFirst << QDate();
    QTest::newRow("two-digit year") << "01.02.20" << CsvDateOrder::Unknown << QDate();
    QTest::newRow("mixed separators") << "01.02/2020" << CsvDateOrder::DayFirst << QDate();
    QTest::newRow("words") << "last spring" << CsvDateOrder::Unknown << QDate();
    QTest::newRow("time after it") << "2020-01-01 10:00" << CsvDateOrder::Unknown << QDate();
}

void TestCsvColumns::readsDates()
{
    QFETCH(QString, value);
    QFETCH(CsvDateOrder, order);
    QFETCH(QDate, date);
    // A null QDate stands for a refusal and equals another null QDate.
    QCOMPARE(parseCsvDate(value, order).value_or(QDate()), date);
}

void TestCsvColumns::findsTheOrderOfSlashDates_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<CsvDateOrder>("order");
    QTest::addColumn<bool>("ambiguous");
    QTest::newRow("one day past 12")
        << QStringList{"01/02/2020", "25/03/2020"} << CsvDateOrder::DayFirst << false;
    QTest::newRow("one month position past 12")
        << QStringList{"01/02/2020", "03/25/2020"} << CsvDateOrder::MonthFirst << false;
    // No number before the year exceeds 12, so both readings hold for the whole column; the blank
    // value has no say.
    QTest::newRow("every date both ways")
        << QStringList{"01/02/2020", "03/04/2020", ""} << CsvDateOrder::Unknown << true;
    // 5 May reads the same either way, so nothing is ambiguous and DayFirst is reported although
    // no value proves it.
    QTest::newRow("day equals month")
        << QStringList{"05/05/2020", "2020-01-01"} << CsvDateOrder::DayFirst << false;
    // Unknown alone does not mean ambiguous: without slash dates there is no order to ask for.
    QTest::newRow("no slash dates")
        << QStringList{"2020-01-01", "01.02.2020"} << CsvDateOrder::Unknown << false;
}

void TestCsvColumns::findsTheOrderOfSlashDates()
{
    QFETCH(QStringList, values);
    QFETCH(CsvDateOrder, order);
    QFETCH(bool, ambiguous);
    const CsvDateOrderFinding finding = findCsvDateOrder(values);
    QCOMPARE(finding.order, order);
    QCOMPARE(finding.ambiguous, ambiguous);
}

// The moc include has to come after the class: Q_OBJECT in a .cpp file needs its generated code
// compiled into that same file.
QTEST_GUILESS_MAIN(TestCsvColumns)
#include "tst_csv_columns.moc"
