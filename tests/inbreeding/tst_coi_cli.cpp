/*
 * Runs the kestrova-coi program on small databases and checks its exit code, its output byte for
 * byte, its error text and that the database is left as it was. initTestCase() makes three
 * databases in one temporary folder, which the later tests share: a good one, one with a newer
 * schema and a damaged one. The tests expect exit code 0 for an answer, even one without a COI, 1
 * for a database or an animal that cannot be used, and 2 for wrong arguments.
 */
#include "database/database_helper.h"

#include "async_call.h"
#include "damaged_database.h"
#include "file_contents.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The build has to define KESTROVA_COI_PROGRAM as a string literal, since QStringLiteral takes
// nothing else.
ProgramRun runCoi(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KESTROVA_COI_PROGRAM), arguments);
}

} // namespace

// QtTest runs initTestCase() first and then each test once for every row that the slot of the same
// name ending in _data has added.
class TestCoiCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryAnimalAsCsvAndLeavesTheFileAlone();
    void reportsAPlannedLitter_data();
    void reportsAPlannedLitter();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void refusesMisuse_data();
    void refusesMisuse();

private:
    // Deletes the folder and all databases in it when the test object goes.
    QTemporaryDir m_folder;
    QString m_database;
    QString m_newerDatabase;
    QString m_damagedDatabase;
};

void TestCoiCli::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_database = m_folder.filePath(u"kennel.db"_s);
    {
        // The helper has a block of its own so that it is gone before rows are written by plain
        // SQL and before a test compares the file's bytes.
        DatabaseHelper helper(m_database);
        AsyncCall opened(helper.initDb());
        AWAIT_SUCCESS(opened);
    }
    // Full sibs 3 and 4 and their offspring 5; 6 and 7 each other's sire, 8 below them with a
    // dam that has no row.
    RawSqlite(m_database)
        .exec(u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES"
              " (1, 'Rex', 'm', '2018-01-01', 0, 0),"
              " (2, 'Bella, \"the best\"', 'f', '2018-01-01', 0, 0),"
              " (3, 'Max', 'm', '2020-01-01', 1, 2),"
              " (4, 'Łucja', 'f', '2020-01-01', 1, 2),"
              " (5, 'Pup', 'u', '2022-01-01', 3, 4),"
              " (6, 'Loopy', 'm', '2022-01-01', 7, 0),"
              " (7, 'Loopier', 'm', '2022-01-01', 6, 0),"
              " (8, 'Kid', 'f', '2023-01-01', 6, 99)"_s);
    m_newerDatabase = m_folder.filePath(u"newer.db"_s);
    // One table and a user_version of 2 are enough for the program to refuse the file as made by a
    // newer version.
    RawSqlite(m_newerDatabase)
        .exec(u"CREATE TABLE Animals (id INTEGER PRIMARY KEY, name TEXT);"
              "PRAGMA user_version = 2;"_s);
    m_damagedDatabase = m_folder.filePath(u"damaged.db"_s);
    writeDamagedDatabase(m_damagedDatabase);
}

void TestCoiCli::writesEveryAnimalAsCsvAndLeavesTheFileAlone()
{
    const QByteArray before = contentsOf(m_database);
    // The names are compared as well, so that a side file left next to the database fails the
    // test.
    const QStringList filesBefore = QDir(m_folder.path()).entryList(QDir::Files);

    const ProgramRun run = runCoi({m_database});

    QCOMPARE(run.exitCode, 0);
    const QByteArray loop = "6 (Loopy) → 7 (Loopier) → 6 (Loopy)";
    // Five generations have 2 + 4 + 8 + 16 + 32 = 62 places. Pup fills 6 of them (0.096774) with 4
    // distinct animals (0.064516). Loopy's line alternates between 7 and 6, one place per
    // generation: 5 of 62 (0.080645), 2 distinct (0.032258). An animal without a COI has empty
    // fields, not zeros, and a name with a comma or quotes is quoted, its quotes doubled.
    QCOMPARE(run.outputBytes,
             "id,name,coi,coi_5gen,completeness_5gen,ancestor_loss_5gen,note\r\n"
             "1,Rex,0.000000,0.000000,0.000000,0.000000,\r\n"
             "2,\"Bella, \"\"the best\"\"\",0.000000,0.000000,0.000000,0.000000,\r\n"
             "3,Max,0.000000,0.000000,0.032258,0.032258,\r\n"
             "4,Łucja,0.000000,0.000000,0.032258,0.032258,\r\n"
             "5,Pup,0.250000,0.250000,0.096774,0.064516,\r\n"
             "6,Loopy,,,0.080645,0.032258,its own ancestor: " +
                 loop +
                 "\r\n"
                 "7,Loopier,,,0.080645,0.032258,its own ancestor: " +
                 loop +
                 "\r\n"
                 "8,Kid,,,0.080645,0.032258,descends from animals that are their own ancestors: " +
                 loop + "; dam 99 is not in the register\r\n");
    QCOMPARE(run.error, u"kestrova-coi: animals that are their own ancestors: "_s +
                            QString::fromUtf8(loop) +
                            u"; they and 1 animal descending from them have no COI\n"_s);
    QCOMPARE(contentsOf(m_database), before);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), filesBefore);
}

void TestCoiCli::reportsAPlannedLitter_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("error");

    // The litter's COI stands alone on the first line and the common ancestors follow as a table.
    // Without a COI the first line is empty; without common ancestors only the header is left.
    const QByteArray header = "id,name,contribution,sire_generations,dam_generations\r\n";
    QTest::newRow("full sibs")
        << QStringList{u"3"_s, u"4"_s}
        << "0.250000\r\n" + header +
               "1,Rex,0.125000,1,1\r\n2,\"Bella, \"\"the best\"\"\",0.125000,1,1\r\n"
        << QString();
    // Animal 1 is the sire himself, 0 generations back, and stands behind 5 through both 3 and 4:
    // two paths of three animals, 2 × (1/2)^3 = 0.25.
    QTest::newRow("sire and its offspring's offspring")
        << QStringList{u"1"_s, u"5"_s} << "0.250000\r\n" + header + "1,Rex,0.250000,0,2\r\n"
        << QString();
    QTest::newRow("unrelated") << QStringList{u"1"_s, u"2"_s} << "0.000000\r\n" + header
                               << QString();
    QTest::newRow("a parent below a loop")
        << QStringList{u"8"_s, u"3"_s} << "\r\n" + header
        << u"kestrova-coi: no COI: the parents descend from animals that are their own "
           "ancestors: 6 (Loopy) → 7 (Loopier) → 6 (Loopy)\n"_s;
}

void TestCoiCli::reportsAPlannedLitter()
{
    QFETCH(QStringList, ids);
    QFETCH(QByteArray, output);
    QFETCH(QString, error);

    const QByteArray before = contentsOf(m_database);
    const ProgramRun run = runCoi(QStringList{m_database, u"--mating"_s} + ids);
    // A litter without a COI is an answer too, so it also exits with 0 and gives its reason as
    // error text.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outputBytes, output);
    QCOMPARE(run.error, error);
    QCOMPARE(contentsOf(m_database), before);
}

void TestCoiCli::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // The rows can use the folder and its databases because QtTest runs initTestCase() before this
    // slot.
    const QString missing = m_folder.filePath(u"missing.db"_s);
    QTest::newRow("missing file") << QStringList{missing}
                                  << u"The database \"%1\" does not exist"_s.arg(missing);
    QTest::newRow("a folder") << QStringList{m_folder.path()}
                              << u"\"%1\" is a folder, not a database"_s.arg(m_folder.path());
    const QString text = m_folder.filePath(u"notes.txt"_s);
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a database at all\n") > 0);
    file.close();
    QTest::newRow("not a database")
        << QStringList{text} << u"\"%1\" is not a Kestrova database"_s.arg(text);
    QTest::newRow("newer schema") << QStringList{m_newerDatabase}
                                  << u"\"%1\" was made by a newer version of Kestrova"_s.arg(
                                         m_newerDatabase);
    QTest::newRow("damaged") << QStringList{m_damagedDatabase}
                             << u"The database \"%1\" is damaged; restore it from a backup."_s.arg(
                                    m_damagedDatabase);
    QTest::newRow("mating with a sire id without a row")
        << QStringList{m_database, u"--mating"_s, u"42"_s, u"4"_s}
        << u"There is no animal with id 42"_s;
    // 0 stands for an unknown parent in the stored links, but it is no animal to plan a litter
    // with.
    QTest::newRow("mating with a dam id without a row")
        << QStringList{m_database, u"--mating"_s, u"3"_s, u"0"_s}
        << u"There is no animal with id 0"_s;
}

void TestCoiCli::failsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const QByteArray before = contentsOf(arguments.first());
    const ProgramRun run = runCoi(arguments);
    QCOMPARE(run.exitCode, 1);
    // Only the start is compared, so a message may go on after the given text, but it has to stay
    // on one line.
    QVERIFY2(run.error.startsWith(u"kestrova-coi: "_s + error), qPrintable(run.error));
    QCOMPARE(run.error.count(u'\n'), 1);
    QVERIFY(run.error.endsWith(u'\n'));
    QCOMPARE(run.outputBytes, QByteArray());
    QCOMPARE(contentsOf(arguments.first()), before);
}

void TestCoiCli::refusesMisuse_data()
{
    // No test creates a.db or b.db. The arguments have to be refused before a file is looked for,
    // or the exit code would be 1 as for a missing database.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("two databases") << QStringList{u"a.db"_s, u"b.db"_s};
    QTest::newRow("mating without a dam") << QStringList{u"a.db"_s, u"--mating"_s, u"1"_s};
    QTest::newRow("ids that are no numbers")
        << QStringList{u"a.db"_s, u"--mating"_s, u"Rex"_s, u"2"_s};
    QTest::newRow("an option in place of the database")
        << QStringList{u"--mating"_s, u"a.db"_s, u"1"_s, u"2"_s};
    QTest::newRow("an unknown option") << QStringList{u"a.db"_s, u"--all"_s, u"1"_s, u"2"_s};
}

void TestCoiCli::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runCoi(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.error.startsWith(u"Usage: kestrova-coi DATABASE"_s));
    // The usage goes to the error text, so whoever reads the output gets nothing that could pass
    // for a result.
    QCOMPARE(run.outputBytes, QByteArray());
}

QTEST_GUILESS_MAIN(TestCoiCli)
#include "tst_coi_cli.moc"
