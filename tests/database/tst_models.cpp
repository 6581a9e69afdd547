/*
 * Checks how records turn into rows of named columns and back, and how dates are read from and
 * written to text, all in memory and without a database. Many tests are tables: a _data function
 * lists the inputs and expected results, and its partner runs once for each entry. Rows for
 * reading start from a complete stored row in which a single column is changed, so a failure
 * points at that column. Refused rows must raise a RecordError naming the table and the column,
 * while refused date text gives an empty optional. The expected clock times hold only in the
 * Berlin time zone, which is confirmed before any other test runs.
 */
#include "database/models/animal.h"
#include "database/models/breed.h"
#include "database/models/breeder_settings.h"
#include "database/models/custom_field.h"
#include "database/models/date_time_text.h"
#include "database/models/record_error.h"
#include "database/models/row_reader.h"

#include "row_printing.h"

#include <QTest>

#include <memory>

using RecordPointer = std::shared_ptr<const BaseModel>;
// Test tables carry their values as Qt meta types, so both types have to be declared before they
// can serve as columns. The pointer to the base type lets one table hold all four kinds of record.
Q_DECLARE_METATYPE(RecordPointer)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Midnight in local time and not in UTC. In Berlin in March the two differ by an hour, so this is
// 23:00 UTC on the day before.
const QDateTime march4 = QDateTime(QDate(2021, 3, 4), QTime(0, 0), Qt::LocalTime);

// An animal that has not been saved: no id, no paths and no breed. Both parents are given as 0,
// which is not the same as leaving them out. The constructor takes the parents before the sex,
// unlike the order of the columns.
Animal bella()
{
    return Animal(std::nullopt, QStringLiteral("Bella"), 0, 0, QStringLiteral("f"), march4,
                  std::nullopt, std::nullopt, std::nullopt);
}

// A complete row as the table holds it, with the columns in the order in which toMap() writes
// them. One parent is set and the other is 0, and one path is set and the other is NULL, so both
// cases are covered by one row.
RowMap storedAnimal()
{
    return {{QStringLiteral("id"), qint64(5)},
            {QStringLiteral("name"), QStringLiteral("Bella")},
            {QStringLiteral("sex"), QStringLiteral("f")},
            {QStringLiteral("dateOfBirth"), QStringLiteral("2021-03-04T00:00:00.000")},
            {QStringLiteral("sireId"), qint64(2)},
            {QStringLiteral("damId"), qint64(0)},
            {QStringLiteral("photoPath"), QStringLiteral("/photos/bella.jpg")},
            {QStringLiteral("pedigreePath"), SqlValue()},
            {QStringLiteral("breedId"), qint64(3)}};
}

// A dropdown field with every column set to something other than its fallback, so that a fallback
// showing up in a test is noticed.
RowMap storedCustomField()
{
    return {{QStringLiteral("id"), qint64(1)},
            {QStringLiteral("breedId"), qint64(3)},
            {QStringLiteral("fieldName"), QStringLiteral("Colour")},
            {QStringLiteral("fieldType"), QStringLiteral("dropdown")},
            {QStringLiteral("dropdownOptions"), QStringLiteral("Red|Blue")},
            {QStringLiteral("includeInPedigree"), qint64(1)},
            {QStringLiteral("displayOrder"), qint64(2)}};
}

// Works on its own copy, so one base row can serve many entries. A column the row lacks is added,
// as with the website in the breeder settings below.
RowMap with(RowMap row, const QString &column, const SqlValue &value)
{
    row.insert(column, value);
    return row;
}

// Picks the reader by name and drops the record, since callers care only about the error it may
// throw. Any name not listed ends up with CustomField, so a misspelt kind in a table would test
// the wrong reader.
void decode(const QString &kind, const RowMap &row)
{
    if (kind == QStringLiteral("Animal")) {
        Animal::fromMap(row);
    } else if (kind == QStringLiteral("Breed")) {
        Breed::fromMap(row);
    } else if (kind == QStringLiteral("BreederSettings")) {
        BreederSettings::fromMap(row);
    } else {
        CustomField::fromMap(row);
    }
}

} // namespace

// Holds no state between tests; each one builds the records and rows it needs. Qt Test finds the
// table for a function by the same name with _data at the end.
class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toMapWritesEveryColumnInOrder_data();
    void toMapWritesEveryColumnInOrder();
    void animalReadsBackWhatItWrote();
    void animalDateOfBirthConvertsToLocalTime();
    void customFieldReadsItsLooseColumns_data();
    void customFieldReadsItsLooseColumns();
    void customFieldOptionsSurviveTheRoundTrip_data();
    void customFieldOptionsSurviveTheRoundTrip();
    void fromMapRefusesBadRows_data();
    void fromMapRefusesBadRows();
    void animalsReadWithOneCacheAsEachAlone();
    void parsesDateTimeText_data();
    void parsesDateTimeText();
    void refusesBadDateTimeText_data();
    void refusesBadDateTimeText();
    void formatsDateTimeText_data();
    void formatsDateTimeText();
    void customFieldTypeNamesAndLabels();
};

// When this function fails, Qt Test runs none of the others. A wrong zone is then reported once,
// here, and not as a row of puzzling date mismatches.
void TestModels::initTestCase()
{
    // The zone is set for this test (see CMakeLists.txt), so local times below are Berlin's.
    const QDateTime noonUtc(QDate(2021, 3, 4), QTime(12, 0), Qt::UTC);
    // Berlin is one hour ahead of UTC in March, before summer time begins.
    QCOMPARE(noonUtc.toLocalTime().time(), QTime(13, 0));
}

// Every entry lists all columns of its table, including those that are NULL, since toMap() is
// expected to leave none out.
void TestModels::toMapWritesEveryColumnInOrder_data()
{
    QTest::addColumn<RecordPointer>("record");
    QTest::addColumn<QString>("table");
    QTest::addColumn<RowMap>("expected");

    // The missing id is written as NULL, while the parents stay the integer 0 and do not turn into
    // NULL.
    QTest::newRow("new animal without parents")
        << RecordPointer(std::make_shared<Animal>(bella())) << QStringLiteral("Animals")
        << RowMap{{QStringLiteral("id"), SqlValue()},
                  {QStringLiteral("name"), QStringLiteral("Bella")},
                  {QStringLiteral("sex"), QStringLiteral("f")},
                  {QStringLiteral("dateOfBirth"), QStringLiteral("2021-03-04T00:00:00.000")},
                  {QStringLiteral("sireId"), qint64(0)},
                  {QStringLiteral("damId"), qint64(0)},
                  {QStringLiteral("photoPath"), SqlValue()},
                  {QStringLiteral("pedigreePath"), SqlValue()},
                  {QStringLiteral("breedId"), SqlValue()}};
    // Single-digit parts show the padding: 23:05:06 and 7 milliseconds become 23:05:06.007.
    QTest::newRow("saved animal, every field set")
        << RecordPointer(std::make_shared<Animal>(
               9, QStringLiteral("Rex"), 2, 3, QStringLiteral("m"),
               QDateTime(QDate(2019, 12, 31), QTime(23, 5, 6, 7)), QStringLiteral("/p/rex.png"),
               QStringLiteral("/d/pedigree_Rex.pdf"), 4))
        << QStringLiteral("Animals")
        << RowMap{{QStringLiteral("id"), qint64(9)},
                  {QStringLiteral("name"), QStringLiteral("Rex")},
                  {QStringLiteral("sex"), QStringLiteral("m")},
                  {QStringLiteral("dateOfBirth"), QStringLiteral("2019-12-31T23:05:06.007")},
                  {QStringLiteral("sireId"), qint64(2)},
                  {QStringLiteral("damId"), qint64(3)},
                  {QStringLiteral("photoPath"), QStringLiteral("/p/rex.png")},
                  {QStringLiteral("pedigreePath"), QStringLiteral("/d/pedigree_Rex.pdf")},
                  {QStringLiteral("breedId"), qint64(4)}};
    // toMap() does not throw for an invalid date. It passes a NULL on and leaves the refusal to
    // the table.
    QTest::newRow("animal without a valid date writes NULL, which the column refuses")
        << RecordPointer(std::make_shared<Animal>(std::nullopt, QStringLiteral("Ghost"), 0, 0,
                                                  QStringLiteral("u"), QDateTime(), std::nullopt,
                                                  std::nullopt, std::nullopt))
        << QStringLiteral("Animals") << RowMap{{QStringLiteral("id"), SqlValue()},
                                               {QStringLiteral("name"), QStringLiteral("Ghost")},
                                               {QStringLiteral("sex"), QStringLiteral("u")},
                                               {QStringLiteral("dateOfBirth"), SqlValue()},
                                               {QStringLiteral("sireId"), qint64(0)},
                                               {QStringLiteral("damId"), qint64(0)},
                                               {QStringLiteral("photoPath"), SqlValue()},
                                               {QStringLiteral("pedigreePath"), SqlValue()},
                                               {QStringLiteral("breedId"), SqlValue()}};
    QTest::newRow("breed") << RecordPointer(std::make_shared<Breed>(
                                  std::nullopt, QStringLiteral("Collie"), std::nullopt))
                           << QStringLiteral("Breeds")
                           << RowMap{{QStringLiteral("id"), SqlValue()},
                                     {QStringLiteral("name"), QStringLiteral("Collie")},
                                     {QStringLiteral("description"), SqlValue()}};
    // Optional details that are not given, here the phone and the website, are written as NULL and
    // not as empty text.
    QTest::newRow("breeder settings")
        << RecordPointer(std::make_shared<BreederSettings>(
               1, QStringLiteral("Ann"), QStringLiteral("ann@example.org"), std::nullopt,
               QStringLiteral("1 Road"), std::nullopt))
        << QStringLiteral("BreederSettings")
        << RowMap{{QStringLiteral("id"), qint64(1)},
                  {QStringLiteral("breederName"), QStringLiteral("Ann")},
                  {QStringLiteral("email"), QStringLiteral("ann@example.org")},
                  {QStringLiteral("phone"), SqlValue()},
                  {QStringLiteral("address"), QStringLiteral("1 Road")},
                  {QStringLiteral("website"), SqlValue()}};
    // Three conversions meet here: the type is stored by its name, the options are joined with a
    // bar, and the flag becomes the integer 1.
    QTest::newRow("custom field with options")
        << RecordPointer(std::make_shared<CustomField>(
               std::nullopt, 3, QStringLiteral("Colour"), CustomFieldType::dropdown,
               QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}, true, 2))
        << QStringLiteral("CustomFields")
        << RowMap{{QStringLiteral("id"), SqlValue()},
                  {QStringLiteral("breedId"), qint64(3)},
                  {QStringLiteral("fieldName"), QStringLiteral("Colour")},
                  {QStringLiteral("fieldType"), QStringLiteral("dropdown")},
                  {QStringLiteral("dropdownOptions"), QStringLiteral("Red|Blue")},
                  {QStringLiteral("includeInPedigree"), qint64(1)},
                  {QStringLiteral("displayOrder"), qint64(2)}};
    // Having no options at all is stored as NULL, which keeps it apart from an empty list. The
    // flag becomes 0.
    QTest::newRow("custom field without options, not on the pedigree")
        << RecordPointer(std::make_shared<CustomField>(
               7, 3, QStringLiteral("Weight"), CustomFieldType::number, std::nullopt, false, 0))
        << QStringLiteral("CustomFields")
        << RowMap{{QStringLiteral("id"), qint64(7)},
                  {QStringLiteral("breedId"), qint64(3)},
                  {QStringLiteral("fieldName"), QStringLiteral("Weight")},
                  {QStringLiteral("fieldType"), QStringLiteral("number")},
                  {QStringLiteral("dropdownOptions"), SqlValue()},
                  {QStringLiteral("includeInPedigree"), qint64(0)},
                  {QStringLiteral("displayOrder"), qint64(0)}};
}

// Both calls go through the base type, so this also checks that each record answers with its own
// table name and its own columns.
void TestModels::toMapWritesEveryColumnInOrder()
{
    QFETCH(RecordPointer, record);
    QFETCH(QString, table);
    QFETCH(RowMap, expected);

    QCOMPARE(record->tableName(), table);
    QCOMPARE(record->toMap(), expected);
}

void TestModels::animalReadsBackWhatItWrote()
{
    RowMap row = storedAnimal();
    // The column is one that Animal does not know. It must neither cause a refusal nor turn up
    // again when the animal is written.
    row.insert(QStringLiteral("depth"), qint64(1)); // further columns are ignored

    const Animal animal = Animal::fromMap(row);

    QCOMPARE(animal.id, std::optional<qint64>(5));
    QCOMPARE(animal.name, QStringLiteral("Bella"));
    QCOMPARE(animal.sireId, std::optional<qint64>(2));
    // A stored 0 is read as 0 and not as an absent parent, so writing the animal again does not
    // change the column.
    QCOMPARE(animal.damId, std::optional<qint64>(0));
    QCOMPARE(animal.dateOfBirth, march4);
    QCOMPARE(animal.photoPath, std::optional<QString>(QStringLiteral("/photos/bella.jpg")));
    QCOMPARE(animal.pedigreePath, std::nullopt);
    // Compares with an untouched row and not with the one that was read, because that one still
    // has the additional column.
    QCOMPARE(animal.toMap(), storedAnimal());
}

void TestModels::animalDateOfBirthConvertsToLocalTime()
{
    Animal animal = bella();
    // 23:30 UTC is 00:30 in Berlin on the following day. The conversion therefore changes the date
    // as well as the hour, which a test at noon would not show.
    animal.dateOfBirth = QDateTime(QDate(2021, 3, 4), QTime(23, 30), Qt::UTC);

    QCOMPARE(animal.toMap().value(QStringLiteral("dateOfBirth")),
             SqlValue(QStringLiteral("2021-03-05T00:30:00.000")));
}

// These columns are read leniently: a value that makes no sense gives a fallback and not an error.
// Text in displayOrder is the exception, and fromMapRefusesBadRows() covers it.
void TestModels::customFieldReadsItsLooseColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<SqlValue>("stored");
    QTest::addColumn<CustomFieldType>("fieldType");
    QTest::addColumn<bool>("includeInPedigree");
    QTest::addColumn<qint64>("displayOrder");

    // Each row changes one column of a dropdown field marked for the pedigree, at position 2.
    const auto dropdown = CustomFieldType::dropdown;
    QTest::newRow("type number") << QStringLiteral("fieldType")
                                 << SqlValue(QStringLiteral("number")) << CustomFieldType::number
                                 << true << qint64(2);
    QTest::newRow("type date") << QStringLiteral("fieldType") << SqlValue(QStringLiteral("date"))
                               << CustomFieldType::date << true << qint64(2);
    // Type names are compared with their case, so "Number" is not recognised and falls back to
    // text just as an unknown name does.
    QTest::newRow("type in other case")
        << QStringLiteral("fieldType") << SqlValue(QStringLiteral("Number"))
        << CustomFieldType::text << true << qint64(2);
    QTest::newRow("type unknown") << QStringLiteral("fieldType")
                                  << SqlValue(QStringLiteral("colour")) << CustomFieldType::text
                                  << true << qint64(2);
    QTest::newRow("type NULL") << "fieldType" << SqlValue() << CustomFieldType::text << true
                               << qint64(2);
    // A value that is not text at all is treated like an unknown name. It is not taken as a
    // position in the list of types.
    QTest::newRow("type a number")
        << "fieldType" << SqlValue(qint64(1)) << CustomFieldType::text << true << qint64(2);
    QTest::newRow("include 0") << "includeInPedigree" << SqlValue(qint64(0)) << dropdown << false
                               << qint64(2);
    QTest::newRow("include NULL") << "includeInPedigree" << SqlValue() << dropdown << false
                                  << qint64(2);
    // Only the integer 1 counts as true. Being different from 0 is not enough, and neither is the
    // text "1" in the next entry.
    QTest::newRow("include 2") << "includeInPedigree" << SqlValue(qint64(2)) << dropdown << false
                               << qint64(2);
    QTest::newRow("include text 1")
        << QStringLiteral("includeInPedigree") << SqlValue(QStringLiteral("1")) << dropdown << false
        << qint64(2);
    // NULL falls back to 0, while a negative position in the next entry is kept as it stands and
    // not raised to 0.
    QTest::newRow("order NULL") << "displayOrder" << SqlValue() << dropdown << true << qint64(0);
    QTest::newRow("order negative")
        << "displayOrder" << SqlValue(qint64(-4)) << dropdown << true << qint64(-4);
}

void TestModels::customFieldReadsItsLooseColumns()
{
    QFETCH(QString, column);
    QFETCH(SqlValue, stored);
    QFETCH(CustomFieldType, fieldType);
    QFETCH(bool, includeInPedigree);
    QFETCH(qint64, displayOrder);

    // The changed column replaces that of the base row, so the expected values not named in an
    // entry are those of the base: dropdown, true and 2.
    const CustomField field = CustomField::fromMap(with(storedCustomField(), column, stored));

    QCOMPARE(field.fieldType, fieldType);
    QCOMPARE(field.includeInPedigree, includeInPedigree);
    QCOMPARE(field.displayOrder, displayOrder);
    // The remaining checks make sure that a fallback in one column leaves its neighbours alone.
    QCOMPARE(field.breedId, qint64(3));
    QCOMPARE(field.fieldName, QStringLiteral("Colour"));
}

// The written and the returned options are separate columns because the two are not always equal:
// the stored form cannot tell every list from every other.
void TestModels::customFieldOptionsSurviveTheRoundTrip_data()
{
    QTest::addColumn<std::optional<QStringList>>("written");
    QTest::addColumn<SqlValue>("stored");
    QTest::addColumn<std::optional<QStringList>>("readBack");

    using Options = std::optional<QStringList>;
    QTest::newRow("two options")
        << Options(QStringList{QStringLiteral("Red"), QStringLiteral("Blue")})
        << SqlValue(QStringLiteral("Red|Blue"))
        << Options(QStringList{QStringLiteral("Red"), QStringLiteral("Blue")});
    // The bar is not escaped when options are joined. "Black|White" and "Grey" are stored as
    // Black|White|Grey, and splitting that gives three options.
    QTest::newRow("an option holding the separator splits")
        << Options(QStringList{QStringLiteral("Black|White"), QStringLiteral("Grey")})
        << SqlValue(QStringLiteral("Black|White|Grey"))
        << Options(QStringList{QStringLiteral("Black"), QStringLiteral("White"),
                               QStringLiteral("Grey")});
    // Splitting keeps empty pieces, so the bars at both ends of |A| each yield an empty option and
    // the list comes back with its three entries.
    QTest::newRow("empty pieces are kept")
        << Options(QStringList{QStringLiteral(""), QStringLiteral("A"), QStringLiteral("")})
        << SqlValue(QStringLiteral("|A|"))
        << Options(QStringList{QStringLiteral(""), QStringLiteral("A"), QStringLiteral("")});
    // Joining no options gives empty text, and splitting empty text gives one empty piece. The
    // list therefore grows from none to one.
    QTest::newRow("empty list reads back as one empty option")
        << Options(QStringList{}) << SqlValue(QStringLiteral(""))
        << Options(QStringList{QStringLiteral("")});
    // NULL is the only stored form that reads back as no list, so a field without options stays
    // different from one with an empty list.
    QTest::newRow("null stays null") << Options() << SqlValue() << Options();
}

void TestModels::customFieldOptionsSurviveTheRoundTrip()
{
    QFETCH(std::optional<QStringList>, written);
    QFETCH(SqlValue, stored);
    QFETCH(std::optional<QStringList>, readBack);

    // Reads back the very row that was written, so the stored text checked in between is the one
    // the second half depends on.
    const CustomField field(1, 3, QStringLiteral("Colour"), CustomFieldType::dropdown, written,
                            false, 0);
    const RowMap row = field.toMap();

    QCOMPARE(row.value(QStringLiteral("dropdownOptions")), stored);
    QCOMPARE(CustomField::fromMap(row).dropdownOptions, readBack);
}

// The problem is only a fragment that the message has to contain. The table and column in front of
// it are checked separately for every entry.
void TestModels::fromMapRefusesBadRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RowMap>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("problem");

    const RowMap animal = storedAnimal();
    const RowMap breed{{QStringLiteral("id"), qint64(1)},
                       {QStringLiteral("name"), QStringLiteral("Collie")}};
    const RowMap settings{{QStringLiteral("id"), qint64(1)},
                          {QStringLiteral("breederName"), QStringLiteral("Ann")}};
    const RowMap field = storedCustomField();
    // Everything from the date of birth onwards is left out, and the error is expected to name the
    // date of birth.
    const RowMap withoutDate{{QStringLiteral("id"), qint64(5)},
                             {QStringLiteral("name"), QStringLiteral("Bella")},
                             {QStringLiteral("sex"), QStringLiteral("f")}};

    // The empty braces stand for NULL, which a required text column refuses.
    QTest::newRow("animal, null name")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("name"), {})
        << QStringLiteral("name") << "expected text, found NULL";
    QTest::newRow("animal, number as sex")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("sex"), qint64(1))
        << QStringLiteral("sex") << "expected text, found 1";
    // Text is not converted, even where it looks like a number. An animal's breed may be NULL, and
    // the message says so.
    QTest::newRow("animal, text in breedId")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("breedId"), QStringLiteral("3"))
        << QStringLiteral("breedId") << "expected an integer or NULL";
    // Text that was found is quoted in the message, while a number, as in the entry for the sex,
    // is printed bare.
    QTest::newRow("animal, text in sireId")
        << QStringLiteral("Animal")
        << with(animal, QStringLiteral("sireId"), QStringLiteral("none"))
        << QStringLiteral("sireId") << "found 'none'";
    QTest::newRow("animal, text id")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("id"), QStringLiteral("5"))
        << QStringLiteral("id") << "expected an integer or NULL";
    QTest::newRow("animal, number as photo path")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("photoPath"), qint64(0))
        << QStringLiteral("photoPath") << "expected text or NULL";
    // A column that is absent is reported differently from one that holds NULL, which points to
    // the query and not to the stored data.
    QTest::newRow("animal, missing date of birth") << "Animal" << withoutDate << "dateOfBirth"
                                                   << "found no such column";
    // The digits would make a plausible date, but a number is refused before anything tries to
    // read it as one.
    QTest::newRow("animal, date of birth a number")
        << QStringLiteral("Animal") << with(animal, QStringLiteral("dateOfBirth"), qint64(20210304))
        << QStringLiteral("dateOfBirth") << "expected text";
    // The shape is right and only the month is out of range, so this reaches the date parser. The
    // message then quotes the text and names the expected format.
    QTest::newRow("animal, month 13")
        << QStringLiteral("Animal")
        << with(animal, QStringLiteral("dateOfBirth"), QStringLiteral("2021-13-04"))
        << QStringLiteral("dateOfBirth") << "'2021-13-04' is not an ISO 8601 date or date-time";
    QTest::newRow("animal, date in another pattern")
        << QStringLiteral("Animal")
        << with(animal, QStringLiteral("dateOfBirth"), QStringLiteral("03/04/2021"))
        << QStringLiteral("dateOfBirth") << "is not an ISO 8601 date";
    QTest::newRow("breed, number as name")
        << QStringLiteral("Breed") << with(breed, QStringLiteral("name"), qint64(4))
        << QStringLiteral("name") << "expected text";
    QTest::newRow("breed, number as description")
        << QStringLiteral("Breed") << with(breed, QStringLiteral("description"), qint64(4))
        << QStringLiteral("description") << "expected text or NULL";
    QTest::newRow("settings, null breeder name")
        << QStringLiteral("BreederSettings") << with(settings, QStringLiteral("breederName"), {})
        << QStringLiteral("breederName") << "expected text";
    QTest::newRow("settings, number as website")
        << QStringLiteral("BreederSettings") << with(settings, QStringLiteral("website"), qint64(1))
        << QStringLiteral("website") << "expected text or NULL";
    // A custom field must belong to a breed, so NULL is refused here although the column of the
    // same name in Animals allows it.
    QTest::newRow("field, null breedId")
        << QStringLiteral("CustomField") << with(field, QStringLiteral("breedId"), {})
        << QStringLiteral("breedId") << "expected an integer, found NULL";
    QTest::newRow("field, text breedId")
        << QStringLiteral("CustomField")
        << with(field, QStringLiteral("breedId"), QStringLiteral("3")) << QStringLiteral("breedId")
        << "expected an integer";
    QTest::newRow("field, null name")
        << QStringLiteral("CustomField") << with(field, QStringLiteral("fieldName"), {})
        << QStringLiteral("fieldName") << "expected text";
    QTest::newRow("field, number as options")
        << QStringLiteral("CustomField")
        << with(field, QStringLiteral("dropdownOptions"), qint64(1))
        << QStringLiteral("dropdownOptions") << "expected text or NULL";
    // NULL in this column would be read as 0, but text is an error and not another reason to fall
    // back.
    QTest::newRow("field, text as display order")
        << QStringLiteral("CustomField")
        << with(field, QStringLiteral("displayOrder"), QStringLiteral("first"))
        << QStringLiteral("displayOrder") << "expected an integer";
}

void TestModels::fromMapRefusesBadRows()
{
    QFETCH(QString, kind);
    QFETCH(RowMap, row);
    QFETCH(QString, column);
    QFETCH(QString, problem);

    // Only a RecordError counts as a refusal. If the row is accepted, QFAIL records the failure
    // and leaves the function.
    try {
        decode(kind, row);
        QFAIL("the row was accepted");
    } catch (const RecordError &error) {
        QCOMPARE(error.column(), column);
        // The message has to begin with table, column and colon, as in "Animals.sireId: ", so that
        // a reader can find the value without further context.
        QVERIFY2(error.text().startsWith(error.table() + u'.' + column + QStringLiteral(": ")),
                 qPrintable(error.text()));
        QVERIFY2(error.text().contains(problem), qPrintable(error.text()));
    }
}

namespace {

// toString() hands over a character array that the caller must free, and the unique_ptr does so
// with delete[] once the text has been copied into a QString.
QString printed(const RowMap &row)
{
    const std::unique_ptr<char[]> text(toString(row));
    return QString::fromUtf8(text.get());
}

// The record's columns, or the error that refused the row.
QString decodedAlone(const RowMap &row)
{
    // Both outcomes become text, so a refused row can be compared in the same way as an accepted
    // one, down to the wording of the error.
    try {
        return printed(Animal::fromMap(row).toMap());
    } catch (const RecordError &error) {
        return error.text();
    }
}

// Differs from decodedAlone() only in the cache, which comes in by reference so that what one row
// leaves in it is there for the next.
QString decodedWith(TableReadCache &cache, const RowMap &row)
{
    try {
        return printed(Animal::fromMap(row, cache).toMap());
    } catch (const RecordError &error) {
        return error.text();
    }
}

// Rows that share one list of columns, as the rows of one result do.
QList<RowMap> rowsOfOneResult(const QList<QString> &columns, const QList<QList<SqlValue>> &rows)
{
    // The builder is given the columns once and the values row by row. Each inner list therefore
    // needs one value per column, in the order of the columns.
    RowMapBuilder builder(columns);
    QList<RowMap> built;
    for (const QList<SqlValue> &values : rows) {
        for (const SqlValue &value : values) {
            // Text goes in as UTF-8 with its length in bytes, not in characters: "Zoë" has three
            // characters but four bytes. Whatever is neither integer nor text is appended as NULL.
            if (const auto *number = std::get_if<qint64>(&value))
                builder.appendInteger(*number);
            else if (const auto *text = std::get_if<QString>(&value))
                builder.appendText(text->toUtf8().constData(), text->toUtf8().size());
            else
                builder.appendNull();
        }
        // Taking the row finishes it and leaves the builder ready for the next one with the same
        // columns.
        built.append(builder.takeRow());
    }
    return built;
}

} // namespace

// A cache kept across the rows of a table must never make a row read otherwise than alone: not
// when a row holds a wrong value, nor when rows of another result have other columns or
// another order, nor when the first result's rows come again.
void TestModels::animalsReadWithOneCacheAsEachAlone()
{
    const QString date = QStringLiteral("2021-03-04T00:00:00.000");
    // Good and bad rows alternate: the second has text as its sire and the fourth an unreadable
    // date, while the third has a date without a time. A cache must not carry a refusal, or a
    // value, over from one row to the next.
    const QList<RowMap> inOrder = rowsOfOneResult(
        {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("sex"),
         QStringLiteral("dateOfBirth"), QStringLiteral("sireId"), QStringLiteral("damId"),
         QStringLiteral("photoPath"), QStringLiteral("pedigreePath"), QStringLiteral("breedId")},
        {{qint64(1), QStringLiteral("Bella"), QStringLiteral("f"), date, qint64(0), qint64(0),
          QStringLiteral("/p/b.jpg"), SqlValue(), qint64(3)},
         {qint64(2), QStringLiteral("Rex"), QStringLiteral("m"), date, QStringLiteral("Max"),
          qint64(0), SqlValue(), SqlValue(), SqlValue()},
         {qint64(3), QStringLiteral("Zoë"), QStringLiteral("x"), QStringLiteral("2021-03-04"),
          qint64(1), qint64(2), SqlValue(), QStringLiteral("/p/z.pdf"), qint64(4)},
         {qint64(4), QStringLiteral("Odd"), QStringLiteral("u"), QStringLiteral("4 March"),
          qint64(0), qint64(0), SqlValue(), SqlValue(), SqlValue()}});
    // Here the name comes first where the other result has the id, the parents are swapped, a
    // column is added and three are missing. Positions remembered from the first result would pick
    // the wrong values.
    const QList<RowMap> otherOrder =
        rowsOfOneResult({QStringLiteral("name"), QStringLiteral("extra"), QStringLiteral("id"),
                         QStringLiteral("sex"), QStringLiteral("dateOfBirth"),
                         QStringLiteral("damId"), QStringLiteral("sireId")},
                        {{QStringLiteral("Max"), QStringLiteral("x"), qint64(7),
                          QStringLiteral("m"), date, qint64(1), qint64(2)},
                         {QStringLiteral("Luna"), qint64(9), qint64(8), QStringLiteral("f"),
                          QStringLiteral("2020-01-01T10:30:00.000"), SqlValue(), qint64(0)}});

    TableReadCache cache;
    // Returning to the first result checks that the cache adapts back again. One cache sees all
    // ten rows, and each row is compared with a reading that has no cache.
    for (const QList<RowMap> &rows : {inOrder, otherOrder, inOrder}) {
        for (const RowMap &row : rows)
            QCOMPARE(decodedWith(cache, row), decodedAlone(row));
    }
    // The comparison above would also hold if every row failed in the same way. These three checks
    // pin down that two rows are refused for the intended column and that another is really read.
    QVERIFY(decodedAlone(inOrder[1]).startsWith(QStringLiteral("Animals.sireId: expected")));
    QVERIFY(decodedAlone(inOrder[3]).startsWith(QStringLiteral("Animals.dateOfBirth:")));
    QVERIFY(decodedAlone(otherOrder[1]).contains(QStringLiteral("Luna")));
}

void TestModels::parsesDateTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QDate day(2021, 3, 4);
    QTest::newRow("as written") << "2021-03-04T00:00:00.000" << march4;
    // A date without a time is taken as local midnight and not as midnight in UTC, which would be
    // 01:00 here.
    QTest::newRow("date alone is local midnight") << "2021-03-04" << march4;
    QTest::newRow("milliseconds") << "2021-03-04T10:11:12.123"
                                  << QDateTime(day, QTime(10, 11, 12, 123));
    // Digits beyond the third are cut off and not rounded: .123999 gives 123 milliseconds, where
    // rounding would give 124.
    QTest::newRow("microseconds are dropped")
        << "2021-03-04T10:11:12.123999" << QDateTime(day, QTime(10, 11, 12, 123));
    // The digits are a decimal fraction and not a count of milliseconds, so .5 means 500 and, in
    // the next entry, ,25 means 250.
    QTest::newRow("one fraction digit")
        << "2021-03-04T10:11:12.5" << QDateTime(day, QTime(10, 11, 12, 500));
    QTest::newRow("comma fraction")
        << "2021-03-04T10:11:12,25" << QDateTime(day, QTime(10, 11, 12, 250));
    QTest::newRow("no seconds") << "2021-03-04T10:11" << QDateTime(day, QTime(10, 11));
    QTest::newRow("blank for T") << "2021-03-04 10:11:12" << QDateTime(day, QTime(10, 11, 12));
    // With a zone given, the result is converted: 10:11:12 in UTC is 11:11:12 in Berlin.
    QTest::newRow("UTC") << "2021-03-04T10:11:12Z" << QDateTime(day, QTime(11, 11, 12));
    // An offset is subtracted to reach UTC, and then Berlin's hour is added: 10:11:12 becomes
    // 08:11:12 and then 09:11:12.
    QTest::newRow("offset") << "2021-03-04T10:11:12+02:00" << QDateTime(day, QTime(9, 11, 12));
    // A negative offset works the other way, and its minutes count too: 11:41:12 in UTC, then
    // 12:41:12 in Berlin.
    QTest::newRow("offset without colon")
        << "2021-03-04T10:11:12-0130" << QDateTime(day, QTime(12, 41, 12));
    // The conversion may cross midnight: 00:30 at +03 is 21:30 UTC on the day before, and so 22:30
    // in Berlin on that day.
    QTest::newRow("offset in hours")
        << "2021-03-04T00:30:00+03" << QDateTime(QDate(2021, 3, 3), QTime(22, 30));
    QTest::newRow("leap day") << "2024-02-29" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
}

void TestModels::parsesDateTimeText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> parsed = parseDateTimeText(text);

    QVERIFY(parsed);
    // Two QDateTime values are equal when they mean the same instant, whatever their zone. That
    // the result is in local time needs a check of its own.
    QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
    QCOMPARE(*parsed, expected);
    // A whole table's reader gives the same, from text or UTF-8, the second time from memory.
    DateTimeTextReader reader;
    // The view does not own its bytes, so the array is kept in a variable for as long as the
    // reader is given views of it.
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(reader.read(text), parsed);
    QCOMPARE(reader.read(QByteArrayView(utf8)), parsed);
    QCOMPARE(reader.read(QByteArrayView(utf8))->timeSpec(), Qt::LocalTime);
}

void TestModels::refusesBadDateTimeText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("no leading zeros") << "2021-3-4";
    // 2021 is not a leap year. The parser must refuse the day and not roll over to 1 March.
    QTest::newRow("no such day") << "2021-02-29";
    QTest::newRow("hour 25") << "2021-03-04T25:00:00";
    QTest::newRow("minute 60") << "2021-03-04T10:60";
    // A time needs at least hours and minutes; seconds may be left out, as an entry among the
    // accepted texts shows.
    QTest::newRow("hour alone") << "2021-03-04T10";
    QTest::newRow("dot without digits") << "2021-03-04T10:11:12.";
    QTest::newRow("offset of one digit") << "2021-03-04T10:11:12+2";
    // An offset is held to the range of a clock, so 24 hours is out even though its form is right.
    QTest::newRow("offset hour 24") << "2021-03-04T10:11:12+24:00";
    // The text has to match from its first to its last character. Nothing is trimmed, as the
    // leading blank in the next entry shows too.
    QTest::newRow("trailing text") << "2021-03-04T10:11:12.000 local";
    QTest::newRow("leading blank") << " 2021-03-04";
    QTest::newRow("other pattern") << "04.03.2021";
    // This entry and those below have the exact length of the two commonest forms, 23 characters
    // with a time and 10 without. They are wrong only inside, so a check of length and separators
    // would let them through.
    QTest::newRow("as written, no such day") << "2021-02-30T00:00:00.000";
    // 24:00 is not accepted as another way to write midnight of the next day.
    QTest::newRow("as written, hour 24") << "2021-03-04T24:00:00.000";
    QTest::newRow("as written, letter for a digit") << "2021-03-04T00:00:0a.000";
    // Read as a number, "-01" would be valid, so every place has to be checked for being a digit.
    QTest::newRow("as written, sign for a digit") << "2021-03-04T00:00:00.-01";
    QTest::newRow("date alone, letter for a digit") << "2021-0x-04";
}

void TestModels::refusesBadDateTimeText()
{
    QFETCH(QString, text);

    QCOMPARE(parseDateTimeText(text), std::nullopt);
    // The reader must refuse what the function refuses, and do so twice. A text it has met before
    // may not turn into a date on the second reading.
    DateTimeTextReader reader;
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(reader.read(QByteArrayView(utf8)), std::nullopt);
    QCOMPARE(reader.read(text), std::nullopt);
}

void TestModels::formatsDateTimeText_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("text");

    QTest::newRow("local midnight") << march4 << "2021-03-04T00:00:00.000";
    // The year is filled up to four digits and the milliseconds to three, so all results have the
    // same length and sort as text in order of time.
    QTest::newRow("every part padded")
        << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5, 6)) << "0987-01-02T03:04:05.006";
    // In July Berlin is two hours ahead of UTC, not one as in the March entries, so the offset has
    // to follow the date.
    QTest::newRow("UTC is written as local time")
        << QDateTime(QDate(2021, 7, 1), QTime(12, 0), Qt::UTC) << "2021-07-01T14:00:00.000";
    QTest::newRow("invalid is no text") << QDateTime() << QString();
}

void TestModels::formatsDateTimeText()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, text);

    QCOMPARE(formatDateTimeText(dateTime), text);
    // QString treats null and empty as equal, so the comparison above cannot tell them apart. An
    // invalid date has to give a null string.
    QCOMPARE(formatDateTimeText(dateTime).isNull(), text.isNull());
}

void TestModels::customFieldTypeNamesAndLabels()
{
    QStringList names;
    QStringList labels;
    // Goes through the list of all types, so the order of that list is checked along with the
    // texts. Each name must also lead back to its type when read as a stored value.
    for (const CustomFieldType type : customFieldTypes) {
        names << customFieldTypeName(type);
        labels << customFieldTypeLabel(type);
        QCOMPARE(customFieldTypeFromStored(customFieldTypeName(type)), type);
    }
    // These names are what the fieldType column holds. A changed name would no longer be
    // recognised in rows already stored, and their fields would be read as text.
    QCOMPARE(names, (QStringList{QStringLiteral("text"), QStringLiteral("number"),
                                 QStringLiteral("date"), QStringLiteral("dropdown")}));
    QCOMPARE(labels, (QStringList{QStringLiteral("Text"), QStringLiteral("Number"),
                                  QStringLiteral("Date"), QStringLiteral("Dropdown")}));
}

// No application object is made, as nothing here waits for events.
QTEST_APPLESS_MAIN(TestModels)
#include "tst_models.moc"
