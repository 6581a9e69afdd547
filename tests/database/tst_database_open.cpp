/*
 * Checks how DatabaseHelper opens the application's SQLite file: creating it on first start,
 * accepting, renumbering or refusing an existing one by its stored version, and recovering after a
 * failed open. Tests set up the file through RawSqlite, wait on the helper's asynchronous calls
 * through AsyncCall and the AWAIT macros, then read the file back over a separate raw connection.
 * That keeps the expectations independent of the code under test. The tests share a temporary
 * folder and a helper, both made anew around each test run, so no state passes from one test to
 * the next.
 */
#include "database/database_error.h"
#include "database/database_factory.h"
#include "database/database_helper.h"
#include "database/newer_database_error.h"
#include "database/prepare_database.h"

#include "async_call.h"
#include "raw_sqlite.h"
#include "test_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <optional>

#include <sqlite3.h>

namespace {

// Picks how an open is made to fail. A value is used twice in failedOpenLeavesTheFileAndIsRetried:
// one switch sets the obstacle up and a second takes it away, so a new value needs a case in both
// and a row in the data function.
enum class Fault
{
    NotADatabase,
    FolderInPlaceOfTheFile,
    FolderIsAFile,
    FolderUnderAFile,
    ExclusiveLock,
    ReservedLockWhileCreating,
    FailingCreateStatement,
};

// Listed in the order tablesIn returns. SQLite compares names byte by byte here, and 'V' sorts
// before 's', so CustomFieldValues comes ahead of CustomFields.
const QStringList ourTables{QStringLiteral("Animals"), QStringLiteral("BreederSettings"),
                            QStringLiteral("Breeds"), QStringLiteral("CustomFieldValues"),
                            QStringLiteral("CustomFields")};

// Reads over a short-lived connection of its own, so it sees what has been committed to the file.
// The fixed sort order lets callers compare whole lists.
QStringList tablesIn(const QString &file)
{
    return RawSqlite(file).rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

// A file that can't be opened gives the same empty array as an empty file, so a caller that
// compares two readings should first know that the earlier one held something.
QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    // Makes the missing parent folders. With a path below the database file's own name, this turns
    // that name into a folder, which FolderInPlaceOfTheFile relies on.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file at version, with a table of its own holding one row.
void makeDatabase(const QString &file, int version)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The Marker table isn't part of the application's schema, so finding it alone afterwards
    // shows that no tables were created, and its row shows that the content survived.
    RawSqlite(file).exec(QStringLiteral("CREATE TABLE Marker (note TEXT);"
                                        "INSERT INTO Marker VALUES ('kept');"
                                        "PRAGMA user_version = %1;")
                             .arg(version));
}

} // namespace

// Lets Fault travel through the QVariant-based columns of Qt Test. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestDatabaseOpen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row too, not just once per test function, so
    // a row starts without a database file.
    void init();
    void cleanup();

    void firstStartCreatesTheFileAndSchema_data();
    void firstStartCreatesTheFileAndSchema();
    void foreignKeysStayOff();
    void fileAtVersionOneIsOpenedAsItIs();
    void versionZeroKeepsTheTablesItHas();
    void negativeVersionIsOnlyRenumbered();
    void newerVersionIsRefusedAndLeftUnchanged_data();
    void newerVersionIsRefusedAndLeftUnchanged();
    void failedOpenLeavesTheFileAndIsRetried_data();
    void failedOpenLeavesTheFileAndIsRetried();
    void onePathHasOneConnection();
    void startUpPreparesTheDatabaseThatPagesUse();

private:
    // Declared before _helper so that, even without cleanup, the helper would be destroyed first
    // and the folder after it.
    std::optional<TestFolder> _folder;
    std::unique_ptr<DatabaseHelper> _helper;
};

void TestDatabaseOpen::init()
{
    _folder.emplace();
    _helper = std::make_unique<DatabaseHelper>();
}

void TestDatabaseOpen::cleanup()
{
    // The helper goes before the folder that holds the file it works on.
    _helper.reset();
    _folder.reset();
}

// A row pairs a query with the result rows expected from it, columns joined by '|' and SQL nulls
// written as NULL. For example, "5|includeInPedigree|INTEGER|1|0|0" is column 5, declared NOT
// NULL, with default 0 and outside the primary key.
void TestDatabaseOpen::firstStartCreatesTheFileAndSchema_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");

    // PRAGMA table_info: cid|name|type|notnull|default|pk
    QTest::newRow("Animals") << QStringLiteral("PRAGMA table_info(Animals)")
                             << QStringList{QStringLiteral("0|id|INTEGER|0|NULL|1"),
                                            QStringLiteral("1|name|NVARCHAR(300)|1|NULL|0"),
                                            QStringLiteral("2|sex|CHAR(1)|1|NULL|0"),
                                            QStringLiteral("3|dateOfBirth|DATE|1|NULL|0"),
                                            QStringLiteral("4|sireId|BIGINT|1|NULL|0"),
                                            QStringLiteral("5|damId|BIGINT|1|NULL|0"),
                                            QStringLiteral("6|photoPath|TEXT|0|NULL|0"),
                                            QStringLiteral("7|pedigreePath|TEXT|0|NULL|0"),
                                            QStringLiteral("8|breedId|INTEGER|0|NULL|0")};
    QTest::newRow("BreederSettings")
        << QStringLiteral("PRAGMA table_info(BreederSettings)")
        << QStringList{QStringLiteral("0|id|INTEGER|0|NULL|1"),
                       QStringLiteral("1|breederName|NVARCHAR(300)|1|NULL|0"),
                       QStringLiteral("2|email|NVARCHAR(200)|0|NULL|0"),
                       QStringLiteral("3|phone|NVARCHAR(50)|0|NULL|0"),
                       QStringLiteral("4|address|NVARCHAR(500)|0|NULL|0"),
                       QStringLiteral("5|website|NVARCHAR(300)|0|NULL|0")};
    QTest::newRow("Breeds") << QStringLiteral("PRAGMA table_info(Breeds)")
                            << QStringList{QStringLiteral("0|id|INTEGER|0|NULL|1"),
                                           QStringLiteral("1|name|NVARCHAR(300)|1|NULL|0"),
                                           QStringLiteral("2|description|TEXT|0|NULL|0")};
    QTest::newRow("CustomFields") << QStringLiteral("PRAGMA table_info(CustomFields)")
                                  << QStringList{
                                         QStringLiteral("0|id|INTEGER|0|NULL|1"),
                                         QStringLiteral("1|breedId|INTEGER|1|NULL|0"),
                                         QStringLiteral("2|fieldName|NVARCHAR(200)|1|NULL|0"),
                                         QStringLiteral("3|fieldType|NVARCHAR(50)|1|NULL|0"),
                                         QStringLiteral("4|dropdownOptions|TEXT|0|NULL|0"),
                                         QStringLiteral("5|includeInPedigree|INTEGER|1|0|0"),
                                         QStringLiteral("6|displayOrder|INTEGER|1|0|0")};
    QTest::newRow("CustomFieldValues")
        << QStringLiteral("PRAGMA table_info(CustomFieldValues)")
        << QStringList{QStringLiteral("0|id|INTEGER|0|NULL|1"),
                       QStringLiteral("1|animalId|INTEGER|1|NULL|0"),
                       QStringLiteral("2|customFieldId|INTEGER|1|NULL|0"),
                       QStringLiteral("3|value|TEXT|0|NULL|0")};
    // id|seq|table|from|to|on_update|on_delete|match
    QTest::newRow("CustomFields references")
        << "PRAGMA foreign_key_list(CustomFields)"
        << QStringList{QStringLiteral("0|0|Breeds|breedId|id|NO ACTION|CASCADE|NONE")};
    QTest::newRow("CustomFieldValues references")
        << "SELECT \"table\", \"from\", \"to\", on_delete FROM "
           "pragma_foreign_key_list('CustomFieldValues') ORDER BY \"from\""
        << QStringList{QStringLiteral("Animals|animalId|id|CASCADE"),
                       QStringLiteral("CustomFields|customFieldId|id|CASCADE")};
    // Joins the unique indexes of the table to their columns. The id column doesn't show up,
    // because an INTEGER PRIMARY KEY is the row id itself and has no index.
    QTest::newRow("Breeds unique name")
        << "SELECT i.name FROM pragma_index_list('Breeds') l, pragma_index_info(l.name) i "
           "WHERE l.\"unique\" = 1"
        << QStringList{QStringLiteral("name")};
    // Sorting by seqno checks the order of the columns inside the index as well: animalId first,
    // then customFieldId.
    QTest::newRow("CustomFieldValues unique pair")
        << "SELECT i.name FROM pragma_index_list('CustomFieldValues') l, "
           "pragma_index_info(l.name) i WHERE l.\"unique\" = 1 ORDER BY i.seqno"
        << QStringList{QStringLiteral("animalId"), QStringLiteral("customFieldId")};
    QTest::newRow("no other tables") << "SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "ORDER BY name"
                                     << ourTables;
    // With AUTOINCREMENT, SQLite would also add a sqlite_sequence table, which would break the
    // table list expected in the row above.
    QTest::newRow("ids are plain row ids") << "SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                                              "'%AUTOINCREMENT%'"
                                           << QStringList{QStringLiteral("0")};
    QTest::newRow("schema version")
        << QStringLiteral("PRAGMA user_version") << QStringList{QStringLiteral("1")};
}

void TestDatabaseOpen::firstStartCreatesTheFileAndSchema()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // Not even the folder exists yet, so the open has to make it as well as the file.
    QVERIFY(!QFileInfo::exists(_folder->databasesPath()));

    AsyncCall open(_helper->initDb());
    AWAIT_SUCCESS(open);

    QCOMPARE(open.value().path(), _folder->databaseFile());
    QVERIFY(QFileInfo(_folder->databaseFile()).isFile());
    QCOMPARE(RawSqlite(_folder->databaseFile()).rows(query), expected);
}

// Enforcement is a setting of the connection and isn't stored in the file, so the question goes
// through the helper's own connection; a raw one would report its own setting. While it is off,
// the declared ON DELETE CASCADE rules don't act.
void TestDatabaseOpen::foreignKeysStayOff()
{
    AsyncCall open(_helper->initDb());
    AWAIT_SUCCESS(open);

    AsyncCall pragma(open.value().rawQuery(QStringLiteral("PRAGMA foreign_keys")));
    AWAIT_SUCCESS(pragma);
    QCOMPARE(pragma.value().value(0).value(QStringLiteral("foreign_keys")), SqlValue(qint64(0)));
}

void TestDatabaseOpen::fileAtVersionOneIsOpenedAsItIs()
{
    // Version 1 is the version the program knows, so there is nothing to create or renumber.
    makeDatabase(_folder->databaseFile(), 1);

    AsyncCall open(_helper->initDb());
    AWAIT_SUCCESS(open);

    // No create statement ran: the file still lacks the tables.
    QCOMPARE(tablesIn(_folder->databaseFile()), QStringList{QStringLiteral("Marker")});
    QCOMPARE(RawSqlite(_folder->databaseFile()).rows(QStringLiteral("SELECT note FROM Marker")),
             QStringList{QStringLiteral("kept")});
}

// Version 0 is also what SQLite reports for a file whose version was never set, as here. The open
// then adds the missing tables and sets version 1, but leaves an existing table as it is: Breeds
// keeps its origin column, and both rows read back whole.
void TestDatabaseOpen::versionZeroKeepsTheTablesItHas()
{
    QDir().mkpath(_folder->databasesPath());
    // An older Breeds of its own shape, with rows.
    RawSqlite(_folder->databaseFile())
        .exec(QStringLiteral(
            "CREATE TABLE Breeds (id INTEGER PRIMARY KEY, name TEXT, origin TEXT);"
            "INSERT INTO Breeds VALUES (1, 'Collie', 'Scotland'), (2, 'Boxer', 'Germany');"));

    AsyncCall open(_helper->initDb());
    AWAIT_SUCCESS(open);

    RawSqlite file(_folder->databaseFile());
    QCOMPARE(tablesIn(_folder->databaseFile()), ourTables);
    QCOMPARE(file.rows(QStringLiteral("SELECT * FROM Breeds ORDER BY id")),
             (QStringList{QStringLiteral("1|Collie|Scotland"), QStringLiteral("2|Boxer|Germany")}));
    QCOMPARE(file.integer(QStringLiteral("PRAGMA user_version")), 1);
}

// A negative version takes neither of the other paths: -2 isn't 0, so no tables are added, and it
// isn't above 1, so it isn't refused. Just the number changes, to 1.
void TestDatabaseOpen::negativeVersionIsOnlyRenumbered()
{
    makeDatabase(_folder->databaseFile(), -2);

    AsyncCall open(_helper->initDb());
    AWAIT_SUCCESS(open);

    QCOMPARE(tablesIn(_folder->databaseFile()), QStringList{QStringLiteral("Marker")});
    QCOMPARE(RawSqlite(_folder->databaseFile()).integer(QStringLiteral("PRAGMA user_version")), 1);
}

void TestDatabaseOpen::newerVersionIsRefusedAndLeftUnchanged_data()
{
    QTest::addColumn<int>("version");
    // The smallest version that must be refused, one above the known 1.
    QTest::newRow("the next version") << 2;
    QTest::newRow("a much newer version") << 5;
}

void TestDatabaseOpen::newerVersionIsRefusedAndLeftUnchanged()
{
    QFETCH(int, version);
    const QString file = _folder->databaseFile();
    makeDatabase(file, version);
    const QByteArray before = bytesOf(file);

    // Refused each time, not only on the first try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AsyncCall open(_helper->db());
        AWAIT_FAILURE(open);
        const std::optional<NewerDatabaseError> error = open.error<NewerDatabaseError>();
        // The typed error is empty when the call failed for some other reason; the message then
        // shows what that reason was.
        QVERIFY2(error, qPrintable(open.errorText()));
        QCOMPARE(error->storedVersion(), version);
        QCOMPARE(error->knownVersion(), 1);
        QVERIFY2(error->text().contains(file +
                                        QStringLiteral(" was made by a newer version of Kestrova")),
                 qPrintable(error->text()));
    }
    QCOMPARE(bytesOf(file), before);
    // SQLite keeps its rollback journal beside the database under this suffix. One left behind
    // would point to a write that was begun on a file that must not be touched.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
}

// The expected code is the primary SQLite result code, without extended detail. The cause is a
// fragment searched for in the error text; for a blocked path it names the element in the way,
// such as "blocker", rather than the folders below it.
void TestDatabaseOpen::failedOpenLeavesTheFileAndIsRetried_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("primaryCode");
    QTest::addColumn<QString>("cause");

    QTest::newRow("not a database")
        << Fault::NotADatabase << SQLITE_NOTADB << "file is not a database";
    QTest::newRow("a folder where the file should be")
        << Fault::FolderInPlaceOfTheFile << SQLITE_CANTOPEN << "it is a folder, not a file";
    QTest::newRow("a file where the folder should be")
        << Fault::FolderIsAFile << SQLITE_CANTOPEN << "databases is a file, not a folder";
    QTest::newRow("folder below a file")
        << Fault::FolderUnderAFile << SQLITE_CANTOPEN << "blocker is a file, not a folder";
    QTest::newRow("held exclusively by another connection")
        << Fault::ExclusiveLock << SQLITE_BUSY << "database is locked";
    QTest::newRow("being written by another connection while the tables are due")
        << Fault::ReservedLockWhileCreating << SQLITE_BUSY << "database is locked";
    QTest::newRow("a create statement fails")
        << Fault::FailingCreateStatement << SQLITE_ERROR
        << "there is already an index named CustomFieldValues";
}

// Runs in four steps: set up the fault, see the open fail with the right error, check that the
// file in the way is unchanged, then remove the fault and open again with the same helper. The
// retry must succeed, so a failure must not be remembered.
void TestDatabaseOpen::failedOpenLeavesTheFileAndIsRetried()
{
    QFETCH(Fault, fault);
    QFETCH(int, primaryCode);
    QFETCH(QString, cause);

    // Not const, because FolderUnderAFile moves the database to another path.
    QString file = _folder->databaseFile();
    QString blocker; // the file that is in the way, kept byte for byte
    // Declared outside the switch so that its lock is still held while the open is tried.
    std::unique_ptr<RawSqlite> locker;
    switch (fault) {
    case Fault::NotADatabase:
        blocker = file;
        // The text must not be empty, since SQLite takes an empty file for a new database.
        // Repeated, it comes to 44 * 200 = 8800 bytes, well beyond the 100-byte header SQLite
        // looks at.
        writeFile(file, QByteArray("Dear diary, today the collie learnt to sit.\n").repeated(200));
        break;
    case Fault::FolderInPlaceOfTheFile:
        // What the folder holds is what must stay as it is.
        blocker = file + QStringLiteral("/notes.txt");
        writeFile(blocker, "a file the breeder keeps in the folder");
        break;
    case Fault::FolderIsAFile:
        blocker = _folder->databasesPath();
        writeFile(blocker, "not a folder");
        break;
    case Fault::FolderUnderAFile:
        blocker = _folder->filePath(QStringLiteral("blocker"));
        writeFile(blocker, "not a folder");
        // Two folder levels are missing below the blocker, so once it is removed the retry has to
        // create the whole path.
        DatabaseFactory::setDatabasesPathForTesting(blocker + QStringLiteral("/local/databases"));
        file = blocker + QStringLiteral("/local/databases/pedigree.db");
        break;
    case Fault::ExclusiveLock:
        blocker = file;
        makeDatabase(file, 1);
        locker = std::make_unique<RawSqlite>(file);
        // An exclusive lock on a file with a rollback journal keeps readers out too, so even the
        // stored version can't be read.
        locker->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    case Fault::ReservedLockWhileCreating:
        blocker = file;
        makeDatabase(file, 0);
        locker = std::make_unique<RawSqlite>(file);
        // BEGIN IMMEDIATE reserves the right to write but still lets others read. The open can
        // therefore read version 0 and fails later, when it needs to write the tables.
        locker->exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Marker VALUES ('pending');"));
        break;
    case Fault::FailingCreateStatement:
        blocker = file;
        makeDatabase(file, 0);
        // Tables and indexes share one set of names in SQLite, so an index called
        // CustomFieldValues makes creating the table of that name fail.
        RawSqlite(file).exec(QStringLiteral("CREATE INDEX CustomFieldValues ON Marker(note)"));
        break;
    }
    const QByteArray before = bytesOf(blocker);
    // Guards the later comparison, which would also pass if the file were unreadable both times.
    QVERIFY(!before.isEmpty());

    AsyncCall failing(_helper->db());
    AWAIT_FAILURE(failing);

    const std::optional<DatabaseError> error = failing.error<DatabaseError>();
    QVERIFY2(error, qPrintable(failing.errorText()));
    QCOMPARE(error->primaryResultCode(), primaryCode);
    QVERIFY2(error->text().contains(cause), qPrintable(error->text()));
    locker.reset(); // an open transaction of the locker rolls back here
    // For FailingCreateStatement this also shows that no table created before the failing
    // statement stays behind.
    QCOMPARE(bytesOf(blocker), before);

    // Take the cause away; the next use opens afresh.
    switch (fault) {
    case Fault::NotADatabase:
    case Fault::FolderIsAFile:
    case Fault::FolderUnderAFile:
        QVERIFY(QFile::remove(blocker));
        break;
    case Fault::FolderInPlaceOfTheFile:
        // Recursive because the folder still holds notes.txt.
        QVERIFY(QDir(file).removeRecursively());
        break;
    case Fault::FailingCreateStatement:
        // Needs the write lock: the failed open must have let go of the file.
        RawSqlite(file).exec(QStringLiteral("DROP INDEX CustomFieldValues"));
        break;
    // Nothing is left to undo here, as resetting the locker has already released the lock.
    case Fault::ExclusiveLock:
    case Fault::ReservedLockWhileCreating:
        break;
    }
    AsyncCall retry(_helper->db());
    AWAIT_SUCCESS(retry);
    QCOMPARE(retry.value().path(), file);
    QCOMPARE(RawSqlite(file).integer(QStringLiteral("PRAGMA user_version")), 1);
    // ExclusiveLock starts from a version 1 file, which is opened without creating tables, so it
    // still holds just Marker. The other cases end with the tables created.
    if (fault != Fault::ExclusiveLock) {
        QVERIFY(tablesIn(file).contains(QStringLiteral("CustomFieldValues")));
    }
}

void TestDatabaseOpen::onePathHasOneConnection()
{
    // Two opens that overlap, then the lazy accessor: all share one connection.
    AsyncCall first(_helper->initDb());
    // Started before the first call is awaited; waiting in between would test two opens in a row
    // instead of overlapping ones.
    AsyncCall second(_helper->initDb());
    AWAIT_SUCCESS(first);
    AWAIT_SUCCESS(second);
    AsyncCall lazy(_helper->db());
    AWAIT_SUCCESS(lazy);

    QVERIFY(first.value() == second.value());
    QVERIFY(lazy.value() == first.value());
}

void TestDatabaseOpen::startUpPreparesTheDatabaseThatPagesUse()
{
    // Takes no path, so it has to find the test folder by the same route as the helper.
    AsyncCall prepared(prepareDatabase());
    AWAIT_SUCCESS(prepared);
    // The result must arrive on the thread of the application object, not on a worker thread.
    QCOMPARE(prepared.completedOn(), QCoreApplication::instance()->thread());
    QCOMPARE(tablesIn(_folder->databaseFile()), ourTables);

    // Start-up prepares the register it hands to the pages; a helper over the same file shares
    // its connection.
    AsyncCall used(_helper->db());
    AsyncCall again(_helper->initDb());
    AWAIT_SUCCESS(used);
    AWAIT_SUCCESS(again);
    QVERIFY(used.value() == again.value());
}

// Supplies a main with a QCoreApplication, which the thread check above needs, and no GUI. As the
// Q_OBJECT class is declared in a .cpp file, its moc output has to be included below.
QTEST_GUILESS_MAIN(TestDatabaseOpen)
#include "tst_database_open.moc"
