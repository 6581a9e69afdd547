/*
 * Checks the way from CSV text into a register database and back out. An import test makes its own
 * temporary register, takes a snapshot of it, plans the import against that snapshot and hands the
 * plan's batch to storeImport. What was stored is then read with plain SQL through RawSqlite,
 * apart from the code under test. Database calls are asynchronous and awaited with macros; a
 * failure inside a helper such as planFor cannot end the test that called it, so tests ask
 * QTest::currentTestFailed() afterwards.
 */
#include "async_call.h"
#include "raw_sqlite.h"

#include "csv/csv_error.h"
#include "csv/csv_export.h"
#include "csv/csv_import_plan.h"
#include "csv/csv_reader.h"
#include "database/database_helper.h"
#include "database/register_exchange.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A register file of the test's own, opened by a helper as the tools open theirs.
class Register
{
public:
    Register() : m_helper(std::make_unique<DatabaseHelper>(m_dir.filePath("kennel.db"))) {}

    QString file() const { return m_dir.filePath("kennel.db"); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    DatabaseHelper &helper() { return *m_helper; }

private:
    // Declared before m_helper because the constructor takes the database path from it. It is
    // therefore destroyed after the helper, so the folder is removed last.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHelper> m_helper;
};

// Opens the register so that its tables exist, then seeds it with sql.
void open(Register &reg, const QString &sql = {})
{
    // Seeding waits for db() to succeed because the sql inserts into tables that have to exist by
    // then.
    AsyncCall<Database> opened(reg.helper().db());
    AWAIT_SUCCESS(opened);
    if (!sql.isEmpty())
        RawSqlite(reg.file()).exec(sql);
}

// The plan for csv against the register as it now is.
void planFor(Register &reg, const QString &csv, CsvImportPlan &plan,
             const CsvImportOptions &options = {})
{
    // The snapshot is read anew on each call, so a plan made after store() sees the animals just
    // stored; skipsAnimalsAlreadyPresent depends on it.
    AsyncCall<RegisterSnapshot> read(readRegisterSnapshot(reg.helper()));
    AWAIT_SUCCESS(read);
    const CsvTable table = parseCsv(csv, detectCsvSeparator(csv));
    plan = planCsvImport(table, matchCsvHeaders(table.header), read.value(), options);
}

void store(Register &reg, const CsvImportPlan &plan)
{
    AsyncCall<QList<qint64>> stored(
        storeImport(reg.helper(), plan.batch, std::make_shared<ImportControl>()));
    AWAIT_SUCCESS(stored);
}

QStringList issueTexts(const CsvImportPlan &plan)
{
    QStringList texts;
    for (const CsvImportIssue &issue : plan.issues)
        texts.append(QString::number(issue.line) + ": " + issue.text);
    return texts;
}

// Every row that an import may add, so a test sees that nothing was.
QStringList everything(Register &reg)
{
    RawSqlite raw(reg.file());
    // The literal in front tells apart rows of different tables. Parent ids are included so that a
    // link left by a failed import shows as well as an added row.
    return raw.rows(
               "SELECT 'animal', name, sex, dateOfBirth, sireId, damId, breedId FROM Animals") +
           raw.rows("SELECT 'breed', name FROM Breeds") +
           raw.rows("SELECT 'field', breedId, fieldName FROM CustomFields") +
           raw.rows("SELECT 'value', animalId, customFieldId, value FROM CustomFieldValues");
}

// Tests name these animals by id, so ids and dates matter: Bella, 2, is the only female and was
// born on 2016-01-01, the two Twins make a name ambiguous, and new animals are found by an id
// above 4. Parent id 0 fits no animal and serves as no parent.
const QString seed = QStringLiteral(
    "INSERT INTO Breeds (id, name) VALUES (1, 'Dachshund');"
    "INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES (1, 1, 'Coat', 'text');"
    "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, breedId) VALUES"
    " (1, 'Ajax', 'm', '2015-01-01T00:00:00.000', 0, 0, 1),"
    " (2, 'Bella', 'f', '2016-01-01T00:00:00.000', 0, 0, 1),"
    " (3, 'Twin', 'm', '2014-01-01T00:00:00.000', 0, 0, 1),"
    " (4, 'Twin', 'm', '2014-06-01T00:00:00.000', 0, 0, 1);");

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT

private slots:
    void refusesFaultyLines_data();
    void refusesFaultyLines();
    void findsParents_data();
    void findsParents();
    void storesParentsOfLaterLinesAndValues();
    void asksForTheOrderOfAmbiguousDates();
    void createsMissingBreedsOnlyWhenAsked();
    void skipsAnimalsAlreadyPresent();
    void failureStoresNothing_data();
    void failureStoresNothing();
    void cancelledImportStoresNothing();
    void roundTripGivesTheSameRegister();
    void exportToAnUnwritablePlaceLeavesNothing_data();
    void exportToAnUnwritablePlaceLeavesNothing();
    void exportTakesTheListsFilter();
};

void TestCsvImport::refusesFaultyLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no name") << " ,f,2020-01-01"
                             << "it has no name";
    QTest::newRow("impossible date") << "Rex,m,31.02.2020"
                                     << "\"31.02.2020\" cannot be read or does not exist";
    QTest::newRow("unreadable date") << "Rex,m,spring 2020"
                                     << "\"spring 2020\" cannot be read";
    QTest::newRow("no date") << "Rex,m,"
                             << "it has no date of birth";
    QTest::newRow("unknown sex") << "Rex,puppy,2020-01-01"
                                 << "the sex \"puppy\" is neither male, female nor unknown";
    // The message has a singular form, which this row covers. An empty value still counts as a
    // value, so "Rex,m," above has three and is refused for its date instead.
    QTest::newRow("one value") << "Rex"
                               << "it has 1 value where the header has 3 columns";
    QTest::newRow("too few values") << "Rex,m"
                                    << "it has 2 values where the header has 3";
    QTest::newRow("too many values") << "Rex,m,2020-01-01,extra"
                                     << "it has 4 values where the header has 3";
}

void TestCsvImport::refusesFaultyLines()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    Register reg;
    open(reg);
    CsvImportPlan plan;
    planFor(reg, "name,sex,dob\nGood,f,2019-05-05\n" + line + "\nAlso good,m,2019-05-06\n", plan);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(plan.refusedLines, 1);
    QCOMPARE(plan.issues.size(), 1);
    QCOMPARE(plan.issues[0].line, 3);
    QCOMPARE(plan.issues[0].kind, CsvImportIssue::Kind::Refused);
    QVERIFY2(plan.issues[0].text.contains(reason), qPrintable(plan.issues[0].text));
    QCOMPARE(plan.batch.animals.size(), 2);
    QCOMPARE(plan.batch.animals[0].name, "Good");
    QCOMPARE(plan.batch.animals[1].name, "Also good");
    QCOMPARE(plan.lines, QList<qsizetype>({2, 4}));
}

// The fields run id, name, sex, born, sire id, sire, dam id, dam, so
// ",Pup,m,2020-01-01,,Ajax,,Bella" names both parents and gives no ids. stored(n) holds an id of
// the register, imported(n) a zero-based place among the batch's animals. The warning is the
// beginning of the one issue expected, or empty where there should be none.
void TestCsvImport::findsParents_data()
{
    // The imported line is always the first; a second line may follow it.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<ImportReference>("sire");
    QTest::addColumn<ImportReference>("dam");
    QTest::addColumn<QString>("warning");
    const ImportReference none;
    QTest::newRow("both in the register by name")
        << ",Pup,m,2020-01-01,,Ajax,,Bella" << ImportReference::stored(1)
        << ImportReference::stored(2) << "";
    // A doubtful sex is reported but the link is kept, unlike an ambiguous name, which gives no
    // parent.
    QTest::newRow("a sire given as a female")
        << ",Pup,m,2020-01-01,,Bella,," << ImportReference::stored(2) << none
        << "2: the sire \"Bella\" is recorded as female";
    QTest::newRow("two animals of the name")
        << ",Pup,m,2020-01-01,,Twin,," << none << none
        << "2: the sire \"Twin\" matches 2 animals; the sire is imported as unknown";
    // Mona is on the line after Pup, so parents cannot be settled while going through the lines
    // once from the top.
    QTest::newRow("a later line by name") << ",Pup,m,2020-01-01,,,,Mona\n,Mona,f,2018-01-01,,,,"
                                          << none << ImportReference::imported(1) << "";
    // 9 is an id within the file, not of the register, whose ids end at 4; it leads to the second
    // line, place 1.
    QTest::newRow("a later line by the file's id")
        << "7,Pup,m,2020-01-01,9,,,\n9,Max,m,2018-01-01,,,," << ImportReference::imported(1) << none
        << "";
    // Ajax is in the register too, as 1, but the line of the file wins.
    QTest::newRow("the file's name before the register's")
        << ",Pup,m,2020-01-01,,Ajax,,\n,Ajax,m,2017-01-01,,,," << ImportReference::imported(1)
        << none << "";
    // Animal 2 is Bella, so the id and the name disagree; the name decides and gives Ajax, 1.
    QTest::newRow("a register id with another name falls back to the name")
        << ",Pup,m,2020-01-01,2,Ajax,," << ImportReference::stored(1) << none << "";
    QTest::newRow("a register id alone")
        << ",Pup,m,2020-01-01,1,,," << ImportReference::stored(1) << none << "";
    QTest::newRow("matching nothing")
        << ",Pup,m,2020-01-01,,Nobody,,Bella" << none << ImportReference::stored(2)
        << "2: the sire \"Nobody\" matches no animal; the sire is imported as unknown";
    QTest::newRow("an id matching nothing")
        << ",Pup,m,2020-01-01,99,,," << none << none << "2: the sire id \"99\" matches no animal";
    // Bella was born in 2016 and the pup in 2015; this is reported, and the link stands.
    QTest::newRow("a parent born after its offspring")
        << ",Pup,m,2015-06-01,,,,Bella" << none << ImportReference::stored(2)
        << "2: the dam \"Bella\" was born on 2016-01-01, after this animal";
    // A line is left out of the search for its own parents, so with no other Pup the name matches
    // nothing.
    QTest::newRow("itself") << ",Pup,m,2020-01-01,,Pup,," << none << none
                            << "2: the sire \"Pup\" matches no animal";
}

void TestCsvImport::findsParents()
{
    QFETCH(QString, lines);
    QFETCH(ImportReference, sire);
    QFETCH(ImportReference, dam);
    QFETCH(QString, warning);
    Register reg;
    open(reg, seed);
    CsvImportPlan plan;
    planFor(reg, "id,name,sex,born,sire id,sire,dam id,dam\n" + lines + "\n", plan);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!plan.hasRefusals(), qPrintable(issueTexts(plan).join('\n')));
    QCOMPARE(plan.batch.animals[0].sire, sire);
    QCOMPARE(plan.batch.animals[0].dam, dam);
    const QStringList issues = issueTexts(plan);
    if (warning.isEmpty()) {
        QVERIFY2(issues.isEmpty(), qPrintable(issues.join('\n')));
    } else {
        QCOMPARE(issues.size(), 1);
        QVERIFY2(issues[0].startsWith(warning), qPrintable(issues[0]));
    }
}

void TestCsvImport::storesParentsOfLaterLinesAndValues()
{
    Register reg;
    open(reg, seed);
    CsvImportPlan plan;
    // Pup's sire Max comes a line later, and Max's sire Ajax is already stored. "Coat" and
    // "Dachshund / Coat" lead to the same field, the second naming its breed. "dachshund" in lower
    // case is matched to the stored breed, which the count of breeds at the end confirms.
    planFor(reg,
            "Name;Sire;Dam;Born;Sex;Breed;Coat;Dachshund / Coat;Eyes\n"
            "Pup;Max;Bella;2020-01-01;m;Dachshund;wire;;\n"
            "Max;Ajax;;2018-01-01;m;dachshund;;smooth;blue\n"
            "Loner;;;2018-01-01;f;;long;;\n",
            plan);
    if (QTest::currentTestFailed())
        return;
    // Pup's empty "Eyes" raises no issue: a field that the breed lacks matters only where the line
    // has a value for it.
    QCOMPARE(issueTexts(plan),
             QStringList({"3: \"Eyes\" is left out: the breed \"Dachshund\" has no such field",
                          "4: \"Coat\" is left out: the animal has no breed to hold it"}));
    store(reg, plan);
    if (QTest::currentTestFailed())
        return;
    RawSqlite raw(reg.file());
    // Parents are joined by name so that the expected rows need not spell out new ids; LEFT JOIN
    // keeps animals without a parent, shown as NULL.
    QCOMPARE(raw.rows("SELECT a.name, a.dateOfBirth, s.name, d.name, a.breedId FROM Animals a"
                      " LEFT JOIN Animals s ON s.id = a.sireId LEFT JOIN Animals d"
                      " ON d.id = a.damId WHERE a.id > 4 ORDER BY a.id"),
             QStringList({"Pup|2020-01-01T00:00:00.000|Max|Bella|1",
                          "Max|2018-01-01T00:00:00.000|Ajax|NULL|1",
                          "Loner|2018-01-01T00:00:00.000|NULL|NULL|NULL"}));
    QCOMPARE(raw.rows("SELECT a.name, v.customFieldId, v.value FROM CustomFieldValues v"
                      " JOIN Animals a ON a.id = v.animalId ORDER BY a.id"),
             QStringList({"Pup|1|wire", "Max|1|smooth"}));
    QCOMPARE(raw.integer("SELECT COUNT(*) FROM Breeds"), 1);
}

void TestCsvImport::asksForTheOrderOfAmbiguousDates()
{
    Register reg;
    open(reg);
    const QString csv = "name,born\nA,01/02/2020\nB,03/04/2020\nC,2020-05-06\n";
    CsvImportPlan plan;
    planFor(reg, csv, plan);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(plan.dateOrderAmbiguous);
    QCOMPARE(plan.refusedLines, 2);
    QVERIFY2(plan.issues[0].text.contains("reads both as day/month and as month/day"),
             qPrintable(plan.issues[0].text));
    QCOMPARE(plan.issues[1].line, 3);

    // 01/02/2020 becomes 1 February or 2 January by the order given, and the ISO date stays 6 May
    // under both.
    for (const auto &[order, first] : {std::pair(CsvDateOrder::DayFirst, QDate(2020, 2, 1)),
                                       std::pair(CsvDateOrder::MonthFirst, QDate(2020, 1, 2))}) {
        CsvImportOptions options;
        options.dateOrder = order;
        planFor(reg, csv, plan, options);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!plan.hasRefusals());
        QCOMPARE(plan.batch.animals[0].dateOfBirth, first);
        QCOMPARE(plan.batch.animals[2].dateOfBirth, QDate(2020, 5, 6));
    }
}

void TestCsvImport::createsMissingBreedsOnlyWhenAsked()
{
    Register reg;
    open(reg, seed);
    // "Poodle" and "poodle" become one new breed under the first spelling, and its two colours
    // share one new field. A breed made by the import gets the field, whereas in
    // storesParentsOfLaterLinesAndValues a stored breed that lacks the field has the value left
    // out.
    const QString csv = "name,born,breed,Colour\nA,2020-01-01,Poodle,white\n"
                        "B,2020-01-02,poodle,black\nC,2020-01-03,Dachshund,\n";
    CsvImportPlan plan;
    planFor(reg, csv, plan);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(plan.missingBreeds, QStringList({"Poodle"}));
    QCOMPARE(plan.batch.breeds, QStringList({"Poodle"}));
    QCOMPARE(plan.batch.fields.size(), 1);
    QCOMPARE(plan.batch.fields[0].name, "Colour");
    QCOMPARE(plan.batch.animals[1].breed, ImportReference::imported(0));
    QCOMPARE(plan.batch.animals[2].breed, ImportReference::stored(1));
    store(reg, plan);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(RawSqlite(reg.file())
                 .rows("SELECT a.name, b.name, f.fieldName, v.value FROM CustomFieldValues v"
                       " JOIN Animals a ON a.id = v.animalId JOIN CustomFields f"
                       " ON f.id = v.customFieldId JOIN Breeds b ON b.id = f.breedId"
                       " ORDER BY a.id"),
             QStringList({"A|Poodle|Colour|white", "B|Poodle|Colour|black"}));

    // A second register is needed because the first one now has the Poodle.
    Register other;
    open(other, seed);
    CsvImportOptions options;
    options.createMissingBreeds = false;
    planFor(other, csv, plan, options);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(plan.batch.breeds.isEmpty());
    // A default ImportReference points at nothing; the animal is imported all the same, without a
    // breed.
    QCOMPARE(plan.batch.animals[0].breed, ImportReference());
    QVERIFY(issueTexts(plan).contains(
        "2: the breed \"Poodle\" is not in the register; the animal is imported without a breed"));
}

void TestCsvImport::skipsAnimalsAlreadyPresent()
{
    Register reg;
    open(reg, seed);
    const QString csv = "name,born,sire\nBella,2016-01-01,\nPup,2020-01-01,Bella\n"
                        "Ajax,2099-01-01,\n";
    CsvImportPlan plan;
    planFor(reg, csv, plan);
    if (QTest::currentTestFailed())
        return;
    // Bella of the same day is there already; Ajax of another day is another animal.
    QCOMPARE(plan.duplicates, 1);
    QCOMPARE(plan.skippedDuplicates, 1);
    QCOMPARE(plan.batch.animals.size(), 2);
    // With Bella's line skipped, Pup is first in the batch, and its sire is the stored Bella, 2,
    // since her line gives no new animal to point to.
    QCOMPARE(plan.batch.animals[0].sire, ImportReference::stored(2));
    QCOMPARE(plan.issues[0].kind, CsvImportIssue::Kind::Skipped);
    store(reg, plan);
    if (QTest::currentTestFailed())
        return;
    planFor(reg, csv, plan);
    if (QTest::currentTestFailed())
        return;
    // The same file again: all three animals are now in the register, Pup and the later Ajax
    // through the import above.
    QCOMPARE(plan.skippedDuplicates, 3);
    QVERIFY(plan.batch.animals.isEmpty());

    CsvImportOptions keep;
    keep.skipDuplicates = false;
    planFor(reg, csv, plan, keep);
    if (QTest::currentTestFailed())
        return;
    // Duplicates are still counted when they are kept; skipDuplicates decides whether they stay
    // out of the batch.
    QCOMPARE(plan.duplicates, 3);
    QCOMPARE(plan.batch.animals.size(), 3);
}

// Triggers make SQLite raise an error at a chosen stage: after two animals are in, when a parent
// from a later line is linked by an UPDATE, and when a value is stored. RAISE(ABORT) undoes just
// the failing statement and leaves the transaction open, so undoing the earlier rows is up to the
// import.
void TestCsvImport::failureStoresNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    QTest::newRow("a full disk at the third animal")
        << "CREATE TRIGGER Fail BEFORE INSERT ON Animals WHEN NEW.name = 'C'"
           " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
        << "database or disk is full";
    QTest::newRow("linking a later parent") << "CREATE TRIGGER Fail BEFORE UPDATE ON Animals"
                                               " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"
                                            << "disk I/O error";
    QTest::newRow("a value") << "CREATE TRIGGER Fail BEFORE INSERT ON CustomFieldValues"
                                " BEGIN SELECT RAISE(ABORT, 'no room for values'); END"
                             << "no room for values";
}

void TestCsvImport::failureStoresNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    Register reg;
    open(reg, seed);
    CsvImportPlan plan;
    // The file is made to reach each of the triggers: C is the third animal, A's dam C is on a
    // later line, and Coat has values. Poodle is new, so an added breed and field would show as
    // well.
    planFor(reg,
            "name,born,breed,dam,Coat\nA,2020-01-01,Poodle,C,x\nB,2020-01-01,Dachshund,,y\n"
            "C,2019-01-01,,,\n",
            plan);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = everything(reg);
    RawSqlite(reg.file()).exec(trigger);
    AsyncCall<QList<qint64>> stored(
        storeImport(reg.helper(), plan.batch, std::make_shared<ImportControl>()));
    AWAIT_FAILURE(stored);
    QVERIFY2(stored.errorText().contains(message), qPrintable(stored.errorText()));
    QCOMPARE(everything(reg), before);
}

void TestCsvImport::cancelledImportStoresNothing()
{
    Register reg;
    open(reg, seed);
    QString csv = "name,born,breed\n";
    for (int line = 0; line < 3000; ++line)
        csv += QStringLiteral("Pup %1,2020-01-01,Poodle\n").arg(line);
    CsvImportPlan plan;
    planFor(reg, csv, plan);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = everything(reg);
    auto control = std::make_shared<ImportControl>();
    // Set before the call, so the outcome does not depend on how far the import gets before it
    // looks.
    control->cancelled = true;
    AsyncCall<QList<qint64>> stored(storeImport(reg.helper(), plan.batch, control));
    AWAIT_FAILURE(stored);
    QVERIFY(stored.error<ImportCancelled>().has_value());
    QCOMPARE(everything(reg), before);
}

void TestCsvImport::roundTripGivesTheSameRegister()
{
    Register source;
    // Names and values begin with formula signs or hold quotes, separators and line breaks, so
    // guard and quoting are tested on the way out and back. Animal 1 has parents with higher ids,
    // so its links point to later lines. Both breeds have a field called Colour, and one has a
    // field called Born, which is also a header for the date of birth.
    open(source,
         "INSERT INTO Breeds (id, name) VALUES (1, 'Shiba Inu 柴犬'), (2, 'Épagneul \"Breton\"');"
         "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, displayOrder) VALUES"
         " (1, 1, 'Colour', 'text', 0), (2, 2, 'Colour', 'dropdown', 1),"
         " (3, 2, 'Titles', 'text', 0), (4, 1, '=Score', 'number', 1), (5, 2, 'Born', 'text', 2);"
         "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, breedId) VALUES"
         " (1, 'Hachikō 忠犬ハチ公', 'm', '2019-03-04T00:00:00.000', 3, 2, 1),"
         " (2, 'Ёлка, \"the\" dam', 'f', '2015-12-31T00:00:00.000', 0, 0, 1),"
         " (3, '=HYPERLINK(\"http://x\",\"y\")', 'm', '2014-02-28T00:00:00.000', 0, 0, 2),"
         " (4, '+1', 'u', '2020-07-08T00:00:00.000', 3, 0, NULL),"
         " (5, '-2', 'f', '2021-01-01T00:00:00.000', 0, 5, 2),"
         " (6, 'two' || char(10) || 'lines; @x', 'f', '2021-01-01T00:00:00.000', 1, 2, 2);"
         "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES"
         " (1, 1, 'red; sesame'), (1, 4, '-5'), (3, 2, '@orange'), (3, 3, 'CH, \"BIS\"'),"
         " (6, 3, '\tInt. Ch.'), (6, 5, 'in a barn');");
    AsyncCall<RegisterSnapshot> read(readRegisterSnapshot(source.helper()));
    AWAIT_SUCCESS(read);
    writeCsvFile(source.path("register.csv"), registerCsv(read.value(), u';').text);

    Register target;
    open(target);
    QFile file(source.path("register.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = decodeCsvText(bytes, detectCsvEncoding(bytes));
    const CsvTable table = parseCsv(text, detectCsvSeparator(text));
    // The nine fixed columns come first. A field is headed by its bare name where that is clear,
    // as with Titles; Colour belongs to two breeds and Born would be taken for the date of birth,
    // so these carry their breed. The apostrophe guards =Score.
    QCOMPARE(table.header.mid(9),
             QStringList({"Shiba Inu 柴犬 / Colour", "'=Score", "Titles",
                          "Épagneul \"Breton\" / Colour", "Épagneul \"Breton\" / Born"}));
    AsyncCall<RegisterSnapshot> empty(readRegisterSnapshot(target.helper()));
    AWAIT_SUCCESS(empty);
    const CsvImportPlan plan =
        planCsvImport(table, matchCsvHeaders(table.header), empty.value(), {});
    // Animal 5 is its own dam in the source; that link is the only one that cannot travel.
    QCOMPARE(issueTexts(plan), QStringList({"6: the dam \"-2\" matches no animal; the dam is "
                                            "imported as unknown"}));
    store(target, plan);
    if (QTest::currentTestFailed())
        return;

    // Parents and breeds are compared by name, as ids need not be the same in both registers.
    const QString animals = "SELECT a.name, a.sex, a.dateOfBirth, s.name, d.name, b.name"
                            " FROM Animals a LEFT JOIN Animals s ON s.id = a.sireId"
                            " LEFT JOIN Animals d ON d.id = a.damId"
                            " LEFT JOIN Breeds b ON b.id = a.breedId ORDER BY a.name";
    const QString values = "SELECT a.name, b.name, f.fieldName, v.value FROM CustomFieldValues v"
                           " JOIN Animals a ON a.id = v.animalId"
                           " JOIN CustomFields f ON f.id = v.customFieldId"
                           " JOIN Breeds b ON b.id = f.breedId ORDER BY a.name, f.fieldName";
    RawSqlite before(source.file());
    RawSqlite after(target.file());
    QStringList expectedAnimals = before.rows(animals);
    // The expectation is the source itself with one change: animal 5 no longer has itself as its
    // dam.
    expectedAnimals.replaceInStrings("-2|f|2021-01-01T00:00:00.000|NULL|-2|",
                                     "-2|f|2021-01-01T00:00:00.000|NULL|NULL|");
    QCOMPARE(after.rows(animals), expectedAnimals);
    QCOMPARE(after.rows(values), before.rows(values));
    QCOMPARE(after.rows("SELECT name FROM Breeds ORDER BY name"),
             before.rows("SELECT name FROM Breeds ORDER BY name"));
}

void TestCsvImport::exportToAnUnwritablePlaceLeavesNothing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder that does not exist") << "missing/deeper";
    QTest::newRow("a file where the folder should be") << "plain.txt";
}

void TestCsvImport::exportToAnUnwritablePlaceLeavesNothing()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString target = dir.filePath(folder + "/register.csv");
    try {
        writeCsvFile(target, "id\r\n");
        QFAIL("the export was written");
    } catch (const CsvError &error) {
        QVERIFY2(error.message().startsWith("Cannot write \"" + QDir::toNativeSeparators(target)),
                 qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(target));
    // Looks at more than the target: neither the folder "missing" nor a temporary file may be left
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({"plain.txt"}));
}

void TestCsvImport::exportTakesTheListsFilter()
{
    Register reg;
    open(reg, seed);
    AsyncCall<RegisterSnapshot> read(readRegisterSnapshot(reg.helper()));
    AWAIT_SUCCESS(read);
    // "TW" finds both Twins, so the filter ignores case and needs just part of a name.
    const RegisterCsv csv = registerCsv(read.value(), u',', QStringLiteral("TW"));
    QCOMPARE(csv.animals, 2);
    // Sex is written as a word, dates lose their time, and parent id 0 becomes an empty field.
    // Coat has its column though neither Twin has a value for it. The text begins without a mark;
    // that comes in with writeCsvFile.
    QCOMPARE(csv.text, "id,name,sex,date of birth,sire id,sire name,dam id,dam name,breed,Coat\r\n"
                       "3,Twin,male,2014-01-01,,,,,Dachshund,\r\n"
                       "4,Twin,male,2014-06-01,,,,,Dachshund,\r\n");
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csv_import.moc"
