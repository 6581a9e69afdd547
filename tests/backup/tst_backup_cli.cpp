/*
 * Runs the backup program as a process of its own and checks its exit code, its output and the
 * files it leaves. initTestCase fills one temporary folder, which the tests share, with a seeded
 * register and two files that are no backup and no database. Qt Test calls it first, and passes
 * the rows of each function ending in _data to the test of the same name. The expected exit codes
 * are 0 for success, 1 for work that failed and 2 for wrong arguments.
 */
#include "backup_fixture.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's path is a string literal that must be defined when the test is compiled.
ProgramRun runBackup(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KESTROVA_BACKUP_PROGRAM), arguments);
}

} // namespace

class TestBackupCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createVerifyRestore();
    void failuresExitWithOneLine_data();
    void failuresExitWithOneLine();
    void refusesMisuse_data();
    void refusesMisuse();

private:
    QString path(const QString &name) const { return _folder.filePath(name); }

    // Deletes the folder and everything in it when the test object goes.
    QTemporaryDir _folder;
};

void TestBackupCli::initTestCase()
{
    // If this fails, Qt Test skips all the test functions, which could do nothing without the
    // folder.
    QVERIFY(_folder.isValid());
    // SQLite creates a missing database file but not a missing folder.
    QDir().mkpath(path(QStringLiteral("kennel")));
    // Called for its effect: it creates the tables that seedRegister fills.
    openDatabase(path(QStringLiteral("kennel/kennel.db")));
    seedRegister(path(QStringLiteral("kennel/kennel.db")), path(QStringLiteral("kennel/photos")));
    writeFile(path(QStringLiteral("letter.txt")), "not a backup");
    writeFile(path(QStringLiteral("other.db")),
              "not a database either, but long enough to have a header "
              "where SQLite keeps its own");
}

// The three steps build on each other: verify and restore both read the night.zip that create
// wrote. The other tests do not need that archive.
void TestBackupCli::createVerifyRestore()
{
    const ProgramRun created = runBackup({"create", path("kennel/kennel.db"), path("night.zip")});
    // Cedar's missing photo is reported but is no failure: three animals, two photos and still
    // exit code 0.
    QCOMPARE(created.exitCode, 0);
    QVERIFY2(created.output.contains(QStringLiteral("3 animals")) &&
                 created.output.contains(QStringLiteral("2 photos")),
             qPrintable(created.output));
    QVERIFY2(created.output.contains(QStringLiteral("1 photo named in the register was missing and "
                                                    "is not in the backup")),
             qPrintable(created.output));

    const ProgramRun verified = runBackup({"verify", path("night.zip")});
    QCOMPARE(verified.exitCode, 0);
    QVERIFY2(verified.output.contains(QStringLiteral("is sound")), qPrintable(verified.output));

    // Restoring onto a new computer: the database and the photo folder do not exist yet.
    const ProgramRun restored = runBackup(
        {"restore", path("night.zip"), path("new/pedigree.db"), "--photos", path("new/images")});
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
    // Each row joins its columns with "|". Aster and Birch must point into the new photo folder,
    // while Cedar keeps its old path because the backup holds no photo for it.
    QCOMPARE(
        RawSqlite(path(QStringLiteral("new/pedigree.db")))
            .rows(QStringLiteral("SELECT name, photoPath FROM Animals ORDER BY id")),
        QStringList({QStringLiteral("Aster|") + path(QStringLiteral("new/images/aster.jpg")),
                     QStringLiteral("Birch|") + path(QStringLiteral("new/images/birch.png")),
                     QStringLiteral("Cedar|") + path(QStringLiteral("kennel/photos/gone.jpg"))}));
    // The path alone would not prove that the photo itself arrived.
    QCOMPARE(contentsOf(path(QStringLiteral("new/images/birch.png"))),
             contentsOf(path(QStringLiteral("kennel/photos/birch.png"))));
}

// Each row gives a command line and a phrase the error must contain. The rows are built after
// initTestCase, so path already leads into the filled folder.
void TestBackupCli::failuresExitWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");

    QTest::newRow("verify a letter")
        << QStringList{QStringLiteral("verify"), path(QStringLiteral("letter.txt"))}
        << QStringLiteral("not a ZIP archive");
    QTest::newRow("create from a missing database")
        << QStringList{QStringLiteral("create"), path(QStringLiteral("nowhere.db")),
                       path(QStringLiteral("x.zip"))}
        << QStringLiteral("does not exist");
    // This file exists, so the program has to reject it for its contents.
    QTest::newRow("create from another file")
        << QStringList{QStringLiteral("create"), path(QStringLiteral("other.db")),
                       path(QStringLiteral("x.zip"))}
        << QStringLiteral("is not a Kestrova database");
    QTest::newRow("create into a missing folder")
        << QStringList{QStringLiteral("create"), path(QStringLiteral("kennel/kennel.db")),
                       path(QStringLiteral("no/such/folder/x.zip"))}
        << "cannot write";
    // Aims at the existing register on purpose: the checksum comparison would reveal a restore
    // that touched the database before rejecting the archive.
    QTest::newRow("restore a letter")
        << QStringList{QStringLiteral("restore"), path(QStringLiteral("letter.txt")),
                       path(QStringLiteral("kennel/kennel.db")), QStringLiteral("--photos"),
                       path(QStringLiteral("kennel/photos"))}
        << QStringLiteral("not a ZIP archive");
}

void TestBackupCli::failuresExitWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    // Taken before the run, to show afterwards that the failed command left the database
    // unchanged.
    const QString database = checksumOf(path("kennel/kennel.db"));
    const ProgramRun run = runBackup(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.startsWith(QStringLiteral("kestrova-backup: ")) && run.error.contains(cause),
             qPrintable(run.error));
    // One line break means one line of error, with no trace or usage text after it.
    QCOMPARE(run.error.count(u'\n'), 1);
    QCOMPARE(checksumOf(path(QStringLiteral("kennel/kennel.db"))), database);
    // A failed create must not leave a partial archive behind.
    QVERIFY(!QFile::exists(path(QStringLiteral("x.zip"))));
}

// The file names are mere placeholders that the test does not create, since the arguments alone
// should decide the outcome.
void TestBackupCli::refusesMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command")
        << QStringList{QStringLiteral("copy"), QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("create without archive")
        << QStringList{QStringLiteral("create"), QStringLiteral("a.db")};
    QTest::newRow("verify two files")
        << QStringList{QStringLiteral("verify"), QStringLiteral("a.zip"), QStringLiteral("b.zip")};
    QTest::newRow("restore without --photos")
        << QStringList{QStringLiteral("restore"), QStringLiteral("a.zip"), QStringLiteral("a.db"),
                       QStringLiteral("f")};
    // Has the five arguments of a correct restore, so counting them is not enough; the option's
    // name must be checked.
    QTest::newRow("restore with another option")
        << QStringList{QStringLiteral("restore"), QStringLiteral("a.zip"), QStringLiteral("a.db"),
                       QStringLiteral("--fotos"), QStringLiteral("f")};
}

void TestBackupCli::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runBackup(arguments);
    // Differs from the 1 of failed work, so a calling script can tell the two apart.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.startsWith(QStringLiteral("Usage: kestrova-backup")), qPrintable(run.error));
}

// Creates an application object without a display, which the event processing in openDatabase
// relies on.
QTEST_GUILESS_MAIN(TestBackupCli)
#include "tst_backup_cli.moc"
