/*
 * Stores small family trees and checks which rows getPedigree() returns for one subject, which
 * sits at depth 1 with its ancestors at depths 2 to 4. One test compares depth and id over many
 * tree shapes, the other compares every returned column of two rows. Both write through RawSqlite
 * and read through the helper, so the database has to be open, as init() ensures, before anything
 * is inserted.
 */
#include "database/database_helper.h"

#include "async_call.h"
#include "raw_sqlite.h"
#include "row_printing.h"
#include "test_folder.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// One animal of a fixture: "id:sireId:damId".
QString animalRow(const QString &description)
{
    // All three fields must be present. "3:6:7" gives (3, 'A3', 'u', ..., 6, 7, NULL, NULL, NULL):
    // %1 fills both the id and the name, and the ids stay unquoted so that they go in as numbers.
    const QStringList parts = description.split(u':');
    return QStringLiteral("(%1, 'A%1', 'u', '2020-01-01T00:00:00.000', %2, %3, NULL, NULL, NULL)")
        .arg(parts[0], parts[1], parts[2]);
}

} // namespace

class TestPedigreeQuery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reachesThreeGenerationsBack_data();
    void reachesThreeGenerationsBack();
    void rowsCarryTheStoredColumnsInOrder();

private:
    std::optional<TestFolder> _folder;
    std::unique_ptr<DatabaseHelper> _helper;
};

void TestPedigreeQuery::init()
{
    // Built anew for each data row, so the fixtures can all start at id 1. Waiting for initDb()
    // matters because the tests insert into a table they do not create themselves.
    _folder.emplace();
    _helper = std::make_unique<DatabaseHelper>();
    AsyncCall opened(_helper->initDb());
    AWAIT_SUCCESS(opened);
}

void TestPedigreeQuery::cleanup()
{
    // The helper is destroyed while the folder with its database still exists.
    _helper.reset();
    _folder.reset();
}

void TestPedigreeQuery::reachesThreeGenerationsBack_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<qint64>("subject");
    // "depth:id" of every row, sorted: the order within a depth is not fixed.
    QTest::addColumn<QStringList>("rows");

    // A parent id of 0 adds no row, and animal 2, unrelated to the subject, stays out.
    QTest::newRow("no recorded parents")
        << QStringList{QStringLiteral("1:0:0"), QStringLiteral("2:0:0")} << qint64(1)
        << QStringList{QStringLiteral("1:1")};
    // An unknown subject is a successful read with no rows, not a failure.
    QTest::newRow("no such animal")
        << QStringList{QStringLiteral("1:0:0")} << qint64(5) << QStringList{};
    // The sire of n is 2n and the dam 2n+1, which gives 1 + 2 + 4 + 8 = 15 rows. Animal 16, the
    // sire of 8, would be at depth 5 and must not appear.
    QTest::newRow("full tree, nothing beyond great-grandparents")
        << QStringList{QStringLiteral("1:2:3"),   QStringLiteral("2:4:5"),
                       QStringLiteral("3:6:7"),   QStringLiteral("4:8:9"),
                       QStringLiteral("5:10:11"), QStringLiteral("6:12:13"),
                       QStringLiteral("7:14:15"), QStringLiteral("8:16:0"),
                       QStringLiteral("9:0:0"),   QStringLiteral("10:0:0"),
                       QStringLiteral("11:0:0"),  QStringLiteral("12:0:0"),
                       QStringLiteral("13:0:0"),  QStringLiteral("14:0:0"),
                       QStringLiteral("15:0:0"),  QStringLiteral("16:0:0")}
        << qint64(1)
        << QStringList{QStringLiteral("1:1"),  QStringLiteral("2:2"),  QStringLiteral("2:3"),
                       QStringLiteral("3:4"),  QStringLiteral("3:5"),  QStringLiteral("3:6"),
                       QStringLiteral("3:7"),  QStringLiteral("4:10"), QStringLiteral("4:11"),
                       QStringLiteral("4:12"), QStringLiteral("4:13"), QStringLiteral("4:14"),
                       QStringLiteral("4:15"), QStringLiteral("4:8"),  QStringLiteral("4:9")};
    // Animal 1 names sire 2, which has no row. That branch yields nothing, while the dam's side
    // still goes on through 3 to 4.
    QTest::newRow("sire no longer exists")
        << QStringList{QStringLiteral("1:2:3"), QStringLiteral("3:4:0"), QStringLiteral("4:0:0")}
        << qint64(1)
        << QStringList{QStringLiteral("1:1"), QStringLiteral("2:3"), QStringLiteral("3:4")};
    // Animal 2 fills both parent places of animal 1 but is returned once at depth 2, so its own
    // sire 3 is not doubled either.
    QTest::newRow("sire equal to dam gives one parent row")
        << QStringList{QStringLiteral("1:2:2"), QStringLiteral("2:3:0"), QStringLiteral("3:0:0")}
        << qint64(1)
        << QStringList{QStringLiteral("1:1"), QStringLiteral("2:2"), QStringLiteral("3:3")};
    // Rows are kept per path, not per animal: 4 is reached through both 2 and 3, so it appears
    // twice at depth 3, and its sire 5 twice at depth 4.
    QTest::newRow("one ancestor reached twice")
        << QStringList{QStringLiteral("1:2:3"), QStringLiteral("2:4:0"), QStringLiteral("3:4:0"),
                       QStringLiteral("4:5:0"), QStringLiteral("5:0:0")}
        << qint64(1)
        << QStringList{QStringLiteral("1:1"), QStringLiteral("2:2"), QStringLiteral("2:3"),
                       QStringLiteral("3:4"), QStringLiteral("3:4"), QStringLiteral("4:5"),
                       QStringLiteral("4:5")};
    // Following the sire from 1 leads back to 1 without end, so only the depth limit stops the
    // walk. The repeated animal is still returned at each depth.
    QTest::newRow("own sire ends at depth 4")
        << QStringList{QStringLiteral("1:1:0")} << qint64(1)
        << QStringList{QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("3:1"),
                       QStringLiteral("4:1")};
    // The path runs 1, 2, 3, 2: an animal met before is returned again at its new depth rather
    // than dropped.
    QTest::newRow("a loop further up ends at depth 4")
        << QStringList{QStringLiteral("1:2:0"), QStringLiteral("2:3:0"), QStringLiteral("3:2:0")}
        << qint64(1)
        << QStringList{QStringLiteral("1:1"), QStringLiteral("2:2"), QStringLiteral("3:3"),
                       QStringLiteral("4:2")};
}

void TestPedigreeQuery::reachesThreeGenerationsBack()
{
    QFETCH(QStringList, animals);
    QFETCH(qint64, subject);
    QFETCH(QStringList, rows);
    QStringList values;
    for (const QString &animal : animals) {
        values << animalRow(animal);
    }
    // One statement inserts the whole fixture. It names no columns, so each tuple from animalRow()
    // must supply a value for every column in the order of the table.
    RawSqlite(_folder->databaseFile())
        .exec(QStringLiteral("INSERT INTO Animals VALUES ") + values.join(QStringLiteral(", ")));

    AsyncCall pedigree(_helper->getPedigree(subject));
    AWAIT_SUCCESS(pedigree);

    QStringList found;
    for (const RowMap &row : pedigree.value()) {
        // std::get throws when the value is held as another type, so this also checks that depth
        // and id arrive as qint64.
        found << QStringLiteral("%1:%2")
                     .arg(std::get<qint64>(row.value(QStringLiteral("depth"))))
                     .arg(std::get<qint64>(row.value(QStringLiteral("id"))));
    }
    // Sorted as text, so "4:10" comes before "4:8"; the expected lists are written in that order.
    found.sort();
    QCOMPARE(found, rows);
    // The sort above hides the order of the result, so the unsorted rows are checked here for the
    // subject coming first. An empty result has no first row to look at.
    if (!pedigree.value().isEmpty()) {
        QCOMPARE(pedigree.value().first().value(QStringLiteral("depth")), SqlValue(qint64(1)));
    }
}

void TestPedigreeQuery::rowsCarryTheStoredColumnsInOrder()
{
    // The two dates differ in form and must both come back as the text stored. The final value, 7,
    // belongs to a column that the expected rows below do not contain.
    RawSqlite(_folder->databaseFile())
        .exec(QStringLiteral(
            "INSERT INTO Animals VALUES (1, 'Bella', 'f', '2021-03-04T00:00:00.000', 2, 0, "
            "'/p/bella.jpg', '/d/pedigree_Bella.pdf', 7),"
            " (2, 'Rex', 'm', '2019-05-06', 0, 0, NULL, NULL, 7)"));

    AsyncCall pedigree(_helper->getPedigree(1));
    AWAIT_SUCCESS(pedigree);

    // The parentheses around the expected list keep the macro from splitting it at its commas, as
    // braces do not group macro arguments. NULL paths are expected as a default SqlValue, not as
    // empty text. With one animal per depth, the rows can be compared without sorting.
    QCOMPARE(
        pedigree.value(),
        (QList<RowMap>{{{QStringLiteral("depth"), qint64(1)},
                        {QStringLiteral("id"), qint64(1)},
                        {QStringLiteral("name"), QStringLiteral("Bella")},
                        {QStringLiteral("sex"), QStringLiteral("f")},
                        {QStringLiteral("sireId"), qint64(2)},
                        {QStringLiteral("damId"), qint64(0)},
                        {QStringLiteral("dateOfBirth"), QStringLiteral("2021-03-04T00:00:00.000")},
                        {QStringLiteral("photoPath"), QStringLiteral("/p/bella.jpg")},
                        {QStringLiteral("pedigreePath"), QStringLiteral("/d/pedigree_Bella.pdf")}},
                       {{QStringLiteral("depth"), qint64(2)},
                        {QStringLiteral("id"), qint64(2)},
                        {QStringLiteral("name"), QStringLiteral("Rex")},
                        {QStringLiteral("sex"), QStringLiteral("m")},
                        {QStringLiteral("sireId"), qint64(0)},
                        {QStringLiteral("damId"), qint64(0)},
                        {QStringLiteral("dateOfBirth"), QStringLiteral("2019-05-06")},
                        {QStringLiteral("photoPath"), SqlValue()},
                        {QStringLiteral("pedigreePath"), SqlValue()}}}));
}

QTEST_GUILESS_MAIN(TestPedigreeQuery)
#include "tst_pedigree_query.moc"
