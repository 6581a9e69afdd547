/*
 * Runs the CSV command line program as a separate process and judges it by exit code, output,
 * error text and the files it leaves. initTestCase creates kennel.db through an import, and the
 * later tests build on that register and its three animals. Exit code 0 stands for success, 1 for
 * a failed or refused job and 2 for a wrong command line.
 */
#include "file_contents.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The build supplies the program's path as a macro, which has to be a string literal for
// QStringLiteral to accept it.
ProgramRun runCsv(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KESTROVA_CSV_PROGRAM), arguments);
}

} // namespace

class TestCsvCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsAndImportsBack();
    void refusedLinesRefuseTheWholeImport();
    void dryRunStoresNothing();
    void failuresExitWithOneLine_data();
    void failuresExitWithOneLine();
    void refusesMisuse_data();
    void refusesMisuse();

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

void TestCsvCli::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // A new register, made by an import into a file that does not exist yet.
    writeFile(path("kennel.csv"), "Name;Geschlecht;Geburtsdatum;Vater;Mutter;Rasse\r\n"
                                  "Rex;Rüde;01.02.2020;;;Dackel\r\n"
                                  "Pup;W;05.06.2021;Rex;Bella;Dackel\r\n"
                                  "Bella;Hündin;03.04.2019;;;Dackel\r\n");
    const ProgramRun made = runCsv({"import", path("kennel.csv"), path("kennel.db")});
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
    QCOMPARE(made.output.trimmed(),
             "Imported 3 animals, 1 new breed and 0 new fields into " + path("kennel.db"));
    writeFile(path("letter.txt"), "not a database, but long enough to have a header where "
                                  "SQLite keeps its own");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    writeFile(path("photo.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
}

void TestCsvCli::exportsAndImportsBack()
{
    const ProgramRun exported = runCsv({"export", path("kennel.db"), path("out.csv")});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.output.trimmed(), "Exported 3 animals to " + path("out.csv"));
    QFile file(path("out.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, with its UTF-8 byte order mark and CRLF line ends. The
    // German day-first dates come out in ISO form: 01.02.2020 is now 2020-02-01.
    QCOMPARE(file.readAll(),
             "\xEF\xBB\xBFid,name,sex,date of birth,sire id,sire name,dam id,dam name,breed\r\n"
             "1,Rex,male,2020-02-01,,,,,Dackel\r\n"
             "2,Pup,female,2021-06-05,1,Rex,3,Bella,Dackel\r\n"
             "3,Bella,female,2019-04-03,,,,,Dackel\r\n");

    const ProgramRun again = runCsv({"import", path("out.csv"), path("kennel.db")});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.output.contains("Imported 0 animals") &&
                 again.output.contains("(3 already in the register left out)"),
             qPrintable(again.output));
    QVERIFY2(again.error.contains(path("out.csv") + ":3: skipped: \"Pup\", born 2021-06-05"),
             qPrintable(again.error));

    const ProgramRun fresh = runCsv({"import", path("out.csv"), path("copy.db")});
    QCOMPARE(fresh.exitCode, 0);
    // Joining the parents by id shows that the links lead to the right animals in the new
    // register. LEFT JOIN keeps Rex and Bella in the list, who have no parents.
    QCOMPARE(RawSqlite(path("copy.db"))
                 .rows("SELECT a.name, s.name, d.name FROM Animals a LEFT JOIN Animals s"
                       " ON s.id = a.sireId LEFT JOIN Animals d ON d.id = a.damId ORDER BY a.id"),
             QStringList({"Rex|NULL|NULL", "Pup|Rex|Bella", "Bella|NULL|NULL"}));
}

void TestCsvCli::refusedLinesRefuseTheWholeImport()
{
    writeFile(path("faulty.csv"), "name,sex,dob,sire\nGood,f,2022-01-01,Rex\n"
                                  "Bad,f,31.02.2020,\n,m,2020-01-01,\nOdd,f,2020-02-01,Nobody\n");
    const qint64 before = RawSqlite(path("kennel.db")).integer("SELECT COUNT(*) FROM Animals");
    const ProgramRun run = runCsv({"import", path("faulty.csv"), path("kennel.db")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.output.isEmpty());
    QCOMPARE(run.error.trimmed().split('\n'),
             QStringList({path("faulty.csv") + ":3: refused: the date of birth \"31.02.2020\" "
                                               "cannot be read or does not exist",
                          path("faulty.csv") + ":4: refused: it has no name",
                          path("faulty.csv") + ":5: warning: the sire \"Nobody\" matches no "
                                               "animal; the sire is imported as unknown",
                          "kestrova-csv: 2 lines refused; nothing was imported"}));
    QCOMPARE(RawSqlite(path("kennel.db")).integer("SELECT COUNT(*) FROM Animals"), before);
    // Nor is a register made for a file that does not import.
    QCOMPARE(runCsv({"import", path("faulty.csv"), path("never.db")}).exitCode, 1);
    QVERIFY(!QFile::exists(path("never.db")));

    // A file whose slash dates read both ways names every such line.
    writeFile(path("slashes.csv"), "name,dob\nA,01/02/2020\nB,2020-01-01\nC,03/04/2020\n");
    const ProgramRun ambiguous = runCsv({"import", path("slashes.csv"), path("kennel.db")});
    QCOMPARE(ambiguous.exitCode, 1);
    QVERIFY2(ambiguous.error.contains(":2: refused: the date of birth \"01/02/2020\" reads both") &&
                 ambiguous.error.contains(":4: refused: the date of birth \"03/04/2020\"") &&
                 !ambiguous.error.contains(":3:"),
             qPrintable(ambiguous.error));

    // A single refused line takes the singular in the closing message.
    writeFile(path("one_bad.csv"), "name,sex,dob\nGood,f,2022-01-01\nBad,f,31.02.2020\n");
    const ProgramRun single = runCsv({"import", path("one_bad.csv"), path("kennel.db")});
    QCOMPARE(single.exitCode, 1);
    QCOMPARE(single.error.trimmed().split('\n').last(),
             "kestrova-csv: 1 line refused; nothing was imported");
}

// A dry run goes through the same file checks and reports what it would do, yet the animal must
// not be in the register afterwards.
void TestCsvCli::dryRunStoresNothing()
{
    writeFile(path("more.csv"), "name,sex,dob,dam\nNew one,m,2022-02-02,Bella\n");
    const ProgramRun run = runCsv({"import", path("more.csv"), path("kennel.db"), "--dry-run"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output.trimmed(),
             "Would import 1 animal, 0 new breeds and 0 new fields into " + path("kennel.db"));
    QCOMPARE(RawSqlite(path("kennel.db"))
                 .integer("SELECT COUNT(*) FROM Animals WHERE name = "
                          "'New one'"),
             0);
}

// The file names are relative here; the test puts them into its temporary folder. kennel.db,
// letter.txt and photo.png come from initTestCase, while the missing ones must never be created.
void TestCsvCli::failuresExitWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("export of a missing database")
        << QStringList{"export", "missing.db", "x.csv"} << "does not exist";
    QTest::newRow("export of a file that is no database")
        << QStringList{"export", "letter.txt", "x.csv"} << "is not a Kestrova database";
    QTest::newRow("export into a missing folder")
        << QStringList{"export", "kennel.db", "no/such/folder/x.csv"} << "Cannot write";
    QTest::newRow("import of a missing file")
        << QStringList{"import", "missing.csv", "kennel.db"} << "Cannot read";
    QTest::newRow("import of an image")
        << QStringList{"import", "photo.png", "kennel.db"} << "is not a text file";
    QTest::newRow("import into a file that is no database")
        << QStringList{"import", "kennel.csv", "letter.txt"} << "is not a Kestrova database";
}

void TestCsvCli::failuresExitWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Starts at 1 because argument 0 is the command and not a file.
    for (qsizetype index = 1; index < arguments.size(); ++index)
        arguments[index] = path(arguments[index]);
    const ProgramRun run = runCsv(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.output.isEmpty());
    // Exactly one line break means one message and nothing after it, so a script can show the
    // error as it is.
    QVERIFY2(run.error.startsWith("kestrova-csv: ") && run.error.count('\n') == 1 &&
                 run.error.contains(message),
             qPrintable(run.error));
    // None of the failed exports may leave a file behind, not even an empty one.
    QVERIFY(!QFile::exists(path("x.csv")));
}

void TestCsvCli::refusesMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"convert", "a", "b"};
    QTest::newRow("export without a file") << QStringList{"export", "kennel.db"};
    QTest::newRow("import with an unknown option")
        << QStringList{"import", "a.csv", "kennel.db", "--force"};
    // The option is accepted after the database, as dryRunStoresNothing uses it, but not before
    // the files.
    QTest::newRow("dry run in the wrong place")
        << QStringList{"import", "--dry-run", "a.csv", "kennel.db"};
}

void TestCsvCli::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    // The arguments go in unchanged, and the named files need not exist: the usage text is
    // expected for the form of the command line alone.
    const ProgramRun run = runCsv(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.startsWith("Usage: kestrova-csv export DATABASE FILE.csv"),
             qPrintable(run.error));
}

QTEST_GUILESS_MAIN(TestCsvCli)
#include "tst_csv_cli.moc"
