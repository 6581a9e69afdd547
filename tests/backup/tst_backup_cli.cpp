#include "backup_fixture.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

    QTemporaryDir _folder;
};

void TestBackupCli::initTestCase()
{
    QVERIFY(_folder.isValid());
    QDir().mkpath(path("kennel"));
    openDatabase(path("kennel/kennel.db"));
    seedRegister(path("kennel/kennel.db"), path("kennel/photos"));
    writeFile(path("letter.txt"), "not a backup");
    writeFile(path("other.db"), "not a database either, but long enough to have a header "
                                "where SQLite keeps its own");
}

void TestBackupCli::createVerifyRestore()
{
    const ProgramRun created = runBackup({"create", path("kennel/kennel.db"), path("night.zip")});
    QCOMPARE(created.exitCode, 0);
    QVERIFY2(created.output.contains("3 animals") && created.output.contains("2 photos"),
             qPrintable(created.output));
    QVERIFY2(created.output.contains("1 photos named in the register were missing"),
             qPrintable(created.output));

    const ProgramRun verified = runBackup({"verify", path("night.zip")});
    QCOMPARE(verified.exitCode, 0);
    QVERIFY2(verified.output.contains("is sound"), qPrintable(verified.output));

    // Restoring onto a new computer: the database and the photo folder do not exist yet.
    const ProgramRun restored = runBackup(
        {"restore", path("night.zip"), path("new/pedigree.db"), "--photos", path("new/images")});
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
    QCOMPARE(
        RawSqlite(path("new/pedigree.db")).rows("SELECT name, photoPath FROM Animals ORDER BY id"),
        QStringList({"Aster|" + path("new/images/aster.jpg"),
                     "Birch|" + path("new/images/birch.png"),
                     "Cedar|" + path("kennel/photos/gone.jpg")}));
    QCOMPARE(contentsOf(path("new/images/birch.png")), contentsOf(path("kennel/photos/birch.png")));
}

void TestBackupCli::failuresExitWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");

    QTest::newRow("verify a letter")
        << QStringList{"verify", path("letter.txt")} << "not a ZIP archive";
    QTest::newRow("create from a missing database")
        << QStringList{"create", path("nowhere.db"), path("x.zip")} << "does not exist";
    QTest::newRow("create from another file")
        << QStringList{"create", path("other.db"), path("x.zip")} << "is not a Kestrova database";
    QTest::newRow("create into a missing folder")
        << QStringList{"create", path("kennel/kennel.db"), path("no/such/folder/x.zip")}
        << "cannot write";
    QTest::newRow("restore a letter")
        << QStringList{"restore", path("letter.txt"), path("kennel/kennel.db"), "--photos",
                       path("kennel/photos")}
        << "not a ZIP archive";
}

void TestBackupCli::failuresExitWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    const QString database = checksumOf(path("kennel/kennel.db"));
    const ProgramRun run = runBackup(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.startsWith("kestrova-backup: ") && run.error.contains(cause),
             qPrintable(run.error));
    QCOMPARE(run.error.count(u'\n'), 1);
    QCOMPARE(checksumOf(path("kennel/kennel.db")), database);
    QVERIFY(!QFile::exists(path("x.zip")));
}

void TestBackupCli::refusesMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"copy", "a", "b"};
    QTest::newRow("create without archive") << QStringList{"create", "a.db"};
    QTest::newRow("verify two files") << QStringList{"verify", "a.zip", "b.zip"};
    QTest::newRow("restore without --photos") << QStringList{"restore", "a.zip", "a.db", "f"};
    QTest::newRow("restore with another option")
        << QStringList{"restore", "a.zip", "a.db", "--fotos", "f"};
}

void TestBackupCli::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runBackup(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.startsWith("Usage: kestrova-backup"), qPrintable(run.error));
}

QTEST_GUILESS_MAIN(TestBackupCli)
#include "tst_backup_cli.moc"
