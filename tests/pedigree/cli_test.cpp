#include "database/database_helper.h"

#include "async_call.h"
#include "damaged_database.h"
#include "pdf_probe.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Run
{
    int exitCode = -1;
    QString error;
};

Run runProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KESTROVA_PEDIGREE_PROGRAM), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace

class PedigreeCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesTheAnimalsPedigreeOverAnOldFile();
    void failsClearlyAndLeavesFilesAlone_data();
    void failsClearlyAndLeavesFilesAlone();
    void refusesMisuse_data();
    void refusesMisuse();

private:
    QTemporaryDir _folder;
    QString _database;
    QString _brokenPhoto;
    QString _folderAsDatabase;
    QString _newerDatabase;
    QString _damagedDatabase;
    std::unique_ptr<DatabaseHelper> _helper;
};

void PedigreeCliTest::initTestCase()
{
    QVERIFY(_folder.isValid());
    _database = _folder.filePath("kennel.db");
    _helper = std::make_unique<DatabaseHelper>(_database);
    AsyncCall opened(_helper->initDb());
    AWAIT_SUCCESS(opened);
    _brokenPhoto = _folder.filePath("broken.jpg");
    writeFile(_brokenPhoto, "no picture here");
    RawSqlite raw(_database);
    raw.exec(QStringLiteral(
                 "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath) VALUES"
                 " (1, 'Żaneta Stormy', 'f', '2021-03-07T00:00:00.000', 2, 0, NULL),"
                 " (2, 'Ranger', 'm', '2018-01-02T00:00:00.000', 0, 0, NULL),"
                 " (3, 'Broken', 'm', '2018-01-02T00:00:00.000', 0, 0, '%1')")
                 .arg(_brokenPhoto));

    _folderAsDatabase = _folder.filePath("folder.db");
    QVERIFY(QDir().mkpath(_folderAsDatabase));
    _newerDatabase = _folder.filePath("newer.db");
    RawSqlite(_newerDatabase)
        .exec("CREATE TABLE Animals (id INTEGER PRIMARY KEY, name TEXT);"
              "INSERT INTO Animals VALUES (1, 'Bella');"
              "PRAGMA user_version = 2;");
    _damagedDatabase = _folder.filePath("damaged.db");
    writeDamagedDatabase(_damagedDatabase);
}

void PedigreeCliTest::writesTheAnimalsPedigreeOverAnOldFile()
{
    const QString output = _folder.filePath("zaneta.pdf");
    writeFile(output, "an older pedigree");
    const Run run = runProgram({_database, "1", output});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));

    const PdfProbe probe = PdfProbe::inspect(contentsOf(output));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    // The heading (top left corner) is the stored name.
    const QList<PdfProbe::Word> heading = probe.words("Żaneta");
    QCOMPARE(heading.size(), 2);
    QCOMPARE(heading.first().box.left(), 32.0);
    QCOMPARE(probe.words("Ranger").size(), 1);
}

void PedigreeCliTest::failsClearlyAndLeavesFilesAlone_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("animalId");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expectedError");

    const QString output = _folder.filePath("kept.pdf");
    QTest::newRow("missing database")
        << _folder.filePath("nowhere.db") << "1" << output
        << "The database \"" + _folder.filePath("nowhere.db") + "\" does not exist";
    QTest::newRow("folder in place of the database")
        << _folderAsDatabase << "1" << output
        << "The database \"" + _folderAsDatabase + "\" is a folder, not a database file";
    QTest::newRow("file that is no database")
        << _brokenPhoto << "1" << output << "\"" + _brokenPhoto + "\" is not a Kestrova database";
    QTest::newRow("database of a newer version")
        << _newerDatabase << "1" << output
        << "\"" + _newerDatabase + "\" was made by a newer version of Kestrova";
    // Animal 1 lies on a sound page: the damage elsewhere must stop it all the same.
    QTest::newRow("damaged database")
        << _damagedDatabase << "1" << output
        << "The database \"" + _damagedDatabase +
               "\" is damaged; restore it from a backup. What SQLite found:";
    QTest::newRow("unknown animal")
        << _database << "99" << output << "There is no animal with id 99 in \"" + _database + "\"";
    QTest::newRow("unreadable photo")
        << _database << "3" << output << "Could not read the image \"" + _brokenPhoto + "\"";
    QTest::newRow("output folder missing")
        << _database << "1" << _folder.filePath("no/such/folder/out.pdf")
        << "Cannot write the pedigree to \"" + _folder.filePath("no/such/folder/out.pdf") + "\"";
}

void PedigreeCliTest::failsClearlyAndLeavesFilesAlone()
{
    QFETCH(QString, database);
    QFETCH(QString, animalId);
    QFETCH(QString, output);
    QFETCH(QString, expectedError);
    const bool databaseExisted = QFileInfo::exists(database);
    const QByteArray databaseBefore = contentsOf(database);
    const QString kept = _folder.filePath("kept.pdf");
    writeFile(kept, "the previous pedigree");

    const Run run = runProgram({database, animalId, output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.startsWith("kestrova-pedigree: " + expectedError), qPrintable(run.error));
    // Nothing created, nothing changed.
    QCOMPARE(QFileInfo::exists(database), databaseExisted);
    QCOMPARE(contentsOf(database), databaseBefore);
    if (output == kept) {
        QCOMPARE(contentsOf(output), QByteArray("the previous pedigree"));
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
}

void PedigreeCliTest::refusesMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("no output") << QStringList{"kennel.db", "1"};
    QTest::newRow("id that is no number") << QStringList{"kennel.db", "Bella", "out.pdf"};
}

void PedigreeCliTest::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.startsWith("Usage: kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf"),
             qPrintable(run.error));
}

QTEST_GUILESS_MAIN(PedigreeCliTest)
#include "cli_test.moc"
