/*
 * Makes, checks and restores backup archives against real SQLite files and folders. initTestCase
 * seeds a register and writes one archive from it; the round trip, the repeated restore and the
 * fault rows start from that archive, while the last two tests make their own. The backup calls
 * are asynchronous and are waited for through AsyncCall, while RawSqlite prepares and reads the
 * same database files from the side. A successful restore must bring back rows and photos, and a
 * failed one must leave the database file, the photos and the list of files as they were.
 */
#include "backup/backup_check.h"
#include "backup/backup_creator.h"
#include "backup/backup_error.h"
#include "backup/backup_manifest.h"
#include "backup/backup_restorer.h"
#include "backup/photo_output.h"
#include "database/sqlite_connection.h"

#include "async_call.h"
#include "backup_fixture.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Ways to make a restore fail, one for each row of faultsAreRefusedOrRolledBack. Those up to
// NotAZip spoil a copy of the archive, so verifyBackup has to refuse it too; the last two leave
// the archive sound and spoil the place it is restored to. The value also numbers the row's
// folder: Truncated works in fault-0, DiskFull in fault-11.
enum class Fault
{
    Truncated,
    FlippedDatabaseByte,
    FlippedPhotoByte,
    NoManifest,
    ManifestLiesAboutSize,
    DatabaseNotSqlite,
    SchemaVersion2,
    ClimbingName,
    AbsoluteName,
    NotAZip,
    UnwritablePhotoFolder,
    DiskFull,
};

// A file layer whose disk fills up after `room` bytes: writes beyond fail as a full disk does.
class FullDisk final : public PhotoOutput
{
public:
    explicit FullDisk(qint64 room) : _room(room) {}

    // The ordinary file layer creates the file first, then the same path is opened again as a
    // Device, so only the writes behave differently. WriteOnly truncates on opening, which loses
    // nothing because nothing has been written yet.
    std::unique_ptr<QIODevice> create(const QString &path) override
    {
        std::unique_ptr<QIODevice> file = PhotoOutput::files().create(path);
        file->close();
        return std::make_unique<Device>(path, _room);
    }

private:
    class Device final : public QFile
    {
    public:
        Device(const QString &path, qint64 &room) : QFile(path), _room(room)
        {
            open(QIODevice::WriteOnly);
        }

    protected:
        // QIODevice::write ends up here. A block that does not fit is refused whole: no byte is
        // written and the room stays as it was. With 3000 bytes left, a block of 4096 fails, while
        // one of exactly 3000 passes and leaves 0.
        qint64 writeData(const char *data, qint64 size) override
        {
            if (size > _room) {
                // The "disk fills up" row looks for this text in the restore's error, so the
                // restore has to pass the device's own reason on.
                setErrorString(QStringLiteral("No space left on device"));
                return -1;
            }
            _room -= size;
            return QFile::writeData(data, size);
        }

    private:
        // A reference to the room of the FullDisk, so that the files of one restore share one
        // budget instead of getting a full one each. The FullDisk must therefore outlive its
        // devices.
        qint64 &_room;
    };

    qint64 _room;
};

// Reads through a connection that lives for this one query, so the result shows what is in the
// file and not what the Database under test believes.
QStringList rowsOf(const QString &databaseFile, const QString &sql)
{
    return RawSqlite(databaseFile).rows(sql);
}

// Leaves photoPath out, because a restore rewrites it to the new photo folder; the tests compare
// that column separately.
const QString everyAnimal = QStringLiteral("SELECT id, name, sex, dateOfBirth, sireId, damId, "
                                           "pedigreePath, breedId FROM Animals ORDER BY id");
// Gathers four tables into one list, so that one comparison covers them. The parts of a UNION ALL
// need the same number of columns, so shorter tables are padded with NULL to seven. The leading
// letter tells the tables apart and, with the id, fixes the order of the rows.
const QString everyOtherRow = QStringLiteral(
    "SELECT 'B', id, name, description, NULL, NULL, NULL FROM Breeds UNION ALL "
    "SELECT 'F', id, breedId, fieldName, fieldType, dropdownOptions, "
    "includeInPedigree || '/' || displayOrder FROM CustomFields UNION ALL "
    "SELECT 'V', id, animalId, customFieldId, value, NULL, NULL FROM CustomFieldValues UNION ALL "
    "SELECT 'S', id, breederName, email, phone, address, website FROM BreederSettings "
    "ORDER BY 1, 2");

} // namespace

class TestBackupRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripIntoAnotherDocumentsFolder();
    void restoreKeepsPhotosThatAreThereAlready();
    void faultsAreRefusedOrRolledBack_data();
    void faultsAreRefusedOrRolledBack();
    void backupDuringSavesIsConsistent();
    void fullFileSystemRollsBackTheReplacement();

private:
    QString path(const QString &name) const { return _folder.filePath(name); }
    // A register of its own in folder: one animal with a photo, and a photo folder that holds
    // "aster.jpg" with other bytes than the backup's.
    Database currentRegister(const QString &folder);

    QTemporaryDir _folder;
    QString _sourceFile;
    // Written once by initTestCase and shared by later tests, so a test that wants to damage it
    // has to work on a copy.
    QString _archive;
    std::optional<Database> _source;
    BackupSummary _summary;
};

// QTest runs this before the other tests and skips them if it fails, so they can rely on _archive
// being there.
void TestBackupRestore::initTestCase()
{
    QVERIFY(_folder.isValid());
    _sourceFile = path(QStringLiteral("source/pedigree.db"));
    QDir().mkpath(path(QStringLiteral("source")));
    _source = openDatabase(_sourceFile);
    seedRegister(_sourceFile, path(QStringLiteral("source/animal_images")));
    _archive = path(QStringLiteral("kestrova-backup-2026-12-16.zip"));
    // The time is passed in and not read from the clock, which keeps the archive the same from run
    // to run in this respect.
    AsyncCall<BackupSummary> made(
        createBackup(*_source, _archive, {}, QDateTime({2026, 12, 16}, {9, 30}, Qt::UTC)));
    AWAIT_SUCCESS(made);
    _summary = made.value();
    // The counts are animals, breeds, custom fields and custom field values, in that order. Three
    // animals but only two photos: the third animal names gone.jpg, which is not on disk. A
    // missing photo is counted and does not make the backup fail.
    QCOMPARE(_summary.counts, (RegisterCounts{3, 2, 2, 3}));
    QCOMPARE(_summary.photos, 2);
    QCOMPARE(_summary.missingPhotos, 1);
}

Database TestBackupRestore::currentRegister(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/docs/animal_images"));
    const QString file = folder + QStringLiteral("/pedigree.db");
    Database database = openDatabase(file);
    // The name clashes with the backup's aster.jpg while the bytes differ, so a restore into this
    // folder cannot reuse the file and has to pick aster-2.jpg.
    writeFile(folder + QStringLiteral("/docs/animal_images/aster.jpg"), "a different aster");
    // This single animal is what the failure tests expect to read back: one row afterwards means
    // that the restore did not replace the register.
    RawSqlite(file).exec(QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId,"
                                        " damId, photoPath) VALUES (7, 'Current', 'm', "
                                        "'2022-01-01T00:00:00.000', 0, 0, '%1')")
                             .arg(folder + QStringLiteral("/docs/animal_images/aster.jpg")));
    return database;
}

// Restores into the register the backup was made from, after emptying it, and with a photo folder
// at another place. The rows and photo bytes to expect are read before anything is deleted, as
// there is no other copy to compare with later.
void TestBackupRestore::roundTripIntoAnotherDocumentsFolder()
{
    const QStringList animals = rowsOf(_sourceFile, everyAnimal);
    const QStringList others = rowsOf(_sourceFile, everyOtherRow);

    // Everything is lost: every row, every photo.
    RawSqlite(_sourceFile)
        .exec(QStringLiteral("DELETE FROM Animals; DELETE FROM Breeds; DELETE FROM CustomFields;"
                             " DELETE FROM CustomFieldValues; DELETE FROM BreederSettings;"));
    const QByteArray aster = contentsOf(path(QStringLiteral("source/animal_images/aster.jpg")));
    const QByteArray birch = contentsOf(path(QStringLiteral("source/animal_images/birch.png")));
    QVERIFY(QDir(path(QStringLiteral("source/animal_images"))).removeRecursively());
    // Taken after the deletions, since the copy that the restore sets aside must be of the emptied
    // register and not of the seeded one.
    const QByteArray emptied = contentsOf(_sourceFile);

    const QString photos = path(QStringLiteral("elsewhere/Documents/animal_images"));
    QDir().mkpath(photos);
    // Puts a stranger's photo where the restore wants to write its own aster.jpg. It must neither
    // be overwritten nor be taken for the animal's photo.
    writeFile(photos + QStringLiteral("/aster.jpg"), "someone else's aster");
    RestoreOptions options;
    // A fixed time makes the name of the set-aside database predictable: 10:11:12 on 16 December
    // 2026 becomes 20261216-101112.
    options.now = QDateTime({2026, 12, 16}, {10, 11, 12});
    AsyncCall<RestoreSummary> restored(restoreBackup(*_source, _archive, photos, options));
    AWAIT_SUCCESS(restored);

    QCOMPARE(rowsOf(_sourceFile, everyAnimal), animals);
    QCOMPARE(rowsOf(_sourceFile, everyOtherRow), others);
    // The photo of the same name with other bytes stays; the restored one gets a new name.
    QCOMPARE(
        rowsOf(_sourceFile, QStringLiteral("SELECT photoPath FROM Animals ORDER BY id")),
        QStringList({photos + QStringLiteral("/aster-2.jpg"), photos + QStringLiteral("/birch.png"),
                     path(QStringLiteral("source/animal_images/gone.jpg"))}));
    // Comparing bytes as well as paths shows that the row which names aster-2.jpg really leads to
    // the animal's own photo. The birch photo meets no clash and keeps its name.
    QCOMPARE(contentsOf(photos + QStringLiteral("/aster.jpg")), QByteArray("someone else's aster"));
    QCOMPARE(contentsOf(photos + QStringLiteral("/aster-2.jpg")), aster);
    QCOMPARE(contentsOf(photos + QStringLiteral("/birch.png")), birch);
    QCOMPARE(restored.value().photosCopied, 2);
    QCOMPARE(restored.value().counts, (RegisterCounts{3, 2, 2, 3}));

    // The register as it was before the restore is kept beside the database.
    const QString previous =
        path(QStringLiteral("source/pedigree.before-restore-20261216-101112.db"));
    QCOMPARE(restored.value().previousDatabase, previous);
    QCOMPARE(contentsOf(previous).size(), emptied.size());
    // No breeds in the copy confirms that it holds the state just before the restore, when the
    // tables had been emptied.
    QCOMPARE(rowsOf(previous, QStringLiteral("SELECT COUNT(*) FROM Breeds")),
             QStringList{QStringLiteral("0")});

    // The open connection goes on working on the restored register.
    AsyncCall<QList<RowMap>> read(
        _source->rawQuery(QStringLiteral("SELECT name FROM Animals WHERE id = 3")));
    AWAIT_SUCCESS(read);
    QCOMPARE(read.value().size(), 1);
}

// Restores the same archive twice into one register. The first run has to store its photo as
// aster-2.jpg beside the different aster.jpg; the second must recognise that file by its content
// and use it again. Otherwise each restore would add another copy, such as aster-3.jpg.
void TestBackupRestore::restoreKeepsPhotosThatAreThereAlready()
{
    const QString folder = path(QStringLiteral("again"));
    Database current = currentRegister(folder);
    const QString photos = folder + QStringLiteral("/docs/animal_images");
    AsyncCall<RestoreSummary> first(restoreBackup(current, _archive, photos));
    AWAIT_SUCCESS(first);
    const QStringList afterFirst = folderListing(photos);
    RestoreOptions later;
    // The name of the set-aside database is exact to the second, so two restores in quick
    // succession could ask for the same one. Five seconds ahead keeps them apart.
    later.now = QDateTime::currentDateTime().addSecs(5);
    AsyncCall<RestoreSummary> second(restoreBackup(current, _archive, photos, later));
    AWAIT_SUCCESS(second);
    // Both photos count as kept: aster-2.jpg and birch.png are there from the first run with the
    // same bytes.
    QCOMPARE(second.value().photosCopied, 0);
    QCOMPARE(second.value().photosKept, 2);
    QCOMPARE(folderListing(photos), afterFirst);
    // The lowest id is the animal with the aster photo. Its path must name the reused file, not
    // the aster.jpg that was there before either restore.
    QCOMPARE(rowsOf(folder + QStringLiteral("/pedigree.db"),
                    QStringLiteral("SELECT photoPath FROM Animals ORDER BY id"))
                 .first(),
             photos + QStringLiteral("/aster-2.jpg"));
}

// The cause is a part of the error text that must appear. archiveIsSound is true where the archive
// itself is good and only the restore can fail; for those rows the test does not call
// verifyBackup.
void TestBackupRestore::faultsAreRefusedOrRolledBack_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("archiveIsSound");

    QTest::newRow("truncated archive")
        << Fault::Truncated << "not a ZIP archive, or it is incomplete" << false;
    QTest::newRow("flipped byte in the database")
        << Fault::FlippedDatabaseByte << "pedigree.db in the backup is damaged" << false;
    QTest::newRow("flipped byte in a photo")
        << Fault::FlippedPhotoByte << "photos/birch.png in the backup is damaged" << false;
    QTest::newRow("no manifest") << Fault::NoManifest << "it has no manifest" << false;
    // The photo holds 36000 bytes and the test takes one off the manifest's figure, hence 35999
    // against 36000.
    QTest::newRow("manifest lies about a size")
        << Fault::ManifestLiesAboutSize
        << "photos/aster.jpg should be 35999 bytes, but the backup holds 36000 bytes" << false;
    QTest::newRow("database is not SQLite")
        << Fault::DatabaseNotSqlite << "the database in the backup is not a SQLite database"
        << false;
    QTest::newRow("schema version 2")
        << Fault::SchemaVersion2 << "the database in the backup has schema version 2" << false;
    QTest::newRow("entry climbing out")
        << Fault::ClimbingName << "the backup holds an entry with an unsafe name: ../../evil"
        << false;
    QTest::newRow("absolute entry")
        << Fault::AbsoluteName << "the backup holds an entry with an unsafe name: /etc/x" << false;
    QTest::newRow("not a ZIP") << Fault::NotAZip << "not a ZIP archive" << false;
    QTest::newRow("unwritable photo folder")
        << Fault::UnwritablePhotoFolder << "cannot create the photo folder" << true;
    QTest::newRow("disk fills up") << Fault::DiskFull << "No space left on device" << true;
}

// Prepares a register, brings in one fault, notes the state on disk and then expects the restore
// to fail with the given cause and to change nothing. A new fault needs a value in Fault, a row in
// the data function and a case in the switch.
void TestBackupRestore::faultsAreRefusedOrRolledBack()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    QFETCH(bool, archiveIsSound);

    // A folder for each row keeps the rows independent. QFile::copy also refuses to overwrite, so
    // a shared backup.zip would stop the second row.
    const QString folder = path(QStringLiteral("fault-%1").arg(int(fault)));
    Database current = currentRegister(folder);
    QString photos = folder + QStringLiteral("/docs/animal_images");
    const QString spoilt = folder + QStringLiteral("/backup.zip");
    QVERIFY(QFile::copy(_archive, spoilt));
    // Declared outside the switch because options.photos holds only a plain pointer to it, and the
    // restore uses that pointer after the switch has ended.
    std::unique_ptr<PhotoOutput> disk;
    RestoreOptions options;

    switch (fault) {
    case Fault::Truncated:
        // A ZIP archive keeps its central directory at the end, so cutting off the second half
        // takes the directory away.
        QVERIFY(QFile(spoilt).resize(QFile(spoilt).size() / 2));
        break;
    case Fault::FlippedDatabaseByte:
        flipByteInside(spoilt, "Hill Kennel");
        break;
    case Fault::FlippedPhotoByte:
        flipByteInside(spoilt, QByteArray("BIRCH-PHOTO-").repeated(10));
        break;
    case Fault::NoManifest: {
        QList<Entry> entries = entriesOf(spoilt);
        entries.removeIf(
            [](const Entry &entry) { return entry.name == QStringLiteral("manifest.json"); });
        writeArchive(spoilt, entries, false);
        break;
    }
    // Only the manifest is changed; the photo entry keeps its bytes. The disagreement between the
    // two has to be found by comparing them.
    case Fault::ManifestLiesAboutSize: {
        QList<Entry> entries = entriesOf(spoilt);
        for (Entry &entry : entries) {
            if (entry.name == QStringLiteral("manifest.json")) {
                BackupManifest manifest = BackupManifest::fromJson(entry.data);
                for (BackupFile &file : manifest.files) {
                    if (file.name == QStringLiteral("photos/aster.jpg"))
                        file.size -= 1;
                }
                entry.data = manifest.toJson();
            }
        }
        writeArchive(spoilt, entries, false);
        break;
    }
    case Fault::DatabaseNotSqlite:
    // These two faults alone pass true to writeArchive. The cause expected here is the kind or
    // schema of the database and not a damaged entry, so the check of the entry's bytes must not
    // be the one that stops the restore.
    case Fault::SchemaVersion2: {
        QList<Entry> entries = entriesOf(spoilt);
        for (Entry &entry : entries) {
            if (entry.name != QStringLiteral("pedigree.db"))
                continue;
            if (fault == Fault::DatabaseNotSqlite) {
                entry.data = "These are not the pages of a database.";
            } else {
                // SQLite sets the version itself on a copy in a file, so the result is still a
                // sound database. The RawSqlite object is gone at the end of its statement, before
                // the file is read back.
                writeFile(folder + QStringLiteral("/v2.db"), entry.data);
                RawSqlite(folder + QStringLiteral("/v2.db"))
                    .exec(QStringLiteral("PRAGMA user_version = 2"));
                entry.data = contentsOf(folder + QStringLiteral("/v2.db"));
            }
        }
        writeArchive(spoilt, entries, true);
        break;
    }
    // Adds one entry to an otherwise unchanged archive. The first name would leave the target
    // folder through its parents, the second would ignore that folder altogether.
    case Fault::ClimbingName:
    case Fault::AbsoluteName: {
        QList<Entry> entries = entriesOf(spoilt);
        entries.append(Entry{fault == Fault::ClimbingName ? QStringLiteral("../../evil")
                                                          : QStringLiteral("/etc/x"),
                             "evil"});
        writeArchive(spoilt, entries, false);
        break;
    }
    case Fault::NotAZip:
        writeFile(spoilt, "Dear breeder, this is a letter, not a backup.\n");
        break;
    case Fault::UnwritablePhotoFolder:
        // A folder cannot be made below a file; file permissions would not stop root.
        writeFile(folder + QStringLiteral("/blocked"), "a file where a folder should be");
        photos = folder + QStringLiteral("/blocked/animal_images");
        break;
    case Fault::DiskFull:
        // Room for the first photo and part of the second.
        disk = std::make_unique<FullDisk>(36000 + 3000);
        options.photos = disk.get();
        break;
    }

    const QString databaseFile = folder + QStringLiteral("/pedigree.db");
    // The state is noted after the switch, so that files made by the switch itself, such as v2.db
    // or blocked, count as there before.
    const QString before = checksumOf(databaseFile);
    const QStringList photosBefore = folderListing(folder + QStringLiteral("/docs"));
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);

    // Checking and restoring must refuse for the same cause, so a user who verifies first is told
    // the same as one who restores at once.
    if (!archiveIsSound) {
        AsyncCall<VerifiedBackup> verified(verifyBackup(spoilt));
        AWAIT_FAILURE(verified);
        QVERIFY2(verified.errorText().contains(cause), qPrintable(verified.errorText()));
    }
    AsyncCall<RestoreSummary> restored(restoreBackup(current, spoilt, photos, options));
    AWAIT_FAILURE(restored);
    QVERIFY2(restored.errorText().contains(cause), qPrintable(restored.errorText()));
    // The failure has to arrive as a BackupError, not merely as some exception with a fitting
    // text.
    QVERIFY(restored.error<BackupError>());

    QCOMPARE(checksumOf(databaseFile), before);
    QCOMPARE(folderListing(folder + QStringLiteral("/docs")), photosBefore);
    // The list of files shows whether a failed restore has left a set-aside database or another
    // visible file behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), filesBefore);
    // The connection still serves the current register.
    AsyncCall<QList<RowMap>> read(current.rawQuery(QStringLiteral("SELECT name FROM Animals")));
    AWAIT_SUCCESS(read);
    QCOMPARE(read.value().size(), 1);
}

// Queues 100 saves, then a backup, then 100 more saves, and waits for none of them before the last
// is queued. The backup must hold exactly what was queued before it.
void TestBackupRestore::backupDuringSavesIsConsistent()
{
    const QString folder = path(QStringLiteral("busy"));
    QDir().mkpath(folder);
    Database database = openDatabase(folder + QStringLiteral("/pedigree.db"));
    RawSqlite(folder + QStringLiteral("/pedigree.db"))
        .exec(QStringLiteral("INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES"
                             " (1, 1, 'Colour', 'text'), (2, 1, 'Coat', 'text')"));

    // Each save writes an animal and its two values together, as the editor's save does.
    const auto save = [&database](int id) {
        return database.transaction([id](SqliteConnection &connection) {
            connection.execute(
                QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId)"
                               " VALUES (?, 'Pup', 'u', '2024-01-01T00:00:00.000', 0, 0)"),
                {qint64(id)});
            // Two values for each animal make a torn save visible: the number of values would no
            // longer be twice the number of animals.
            for (qint64 field : {1, 2}) {
                connection.execute(
                    QStringLiteral("INSERT INTO CustomFieldValues (animalId, customFieldId, value)"
                                   " VALUES (?, ?, 'x')"),
                    {qint64(id), field});
            }
        });
    };
    // Held by pointer, so that a growing vector does not move a call that is still running.
    std::vector<std::unique_ptr<AsyncCall<void>>> saves;
    for (int id = 1; id <= 100; ++id)
        saves.push_back(std::make_unique<AsyncCall<void>>(save(id)));
    AsyncCall<BackupSummary> made(createBackup(database, folder + QStringLiteral("/busy.zip")));
    for (int id = 101; id <= 200; ++id)
        saves.push_back(std::make_unique<AsyncCall<void>>(save(id)));
    AWAIT_SUCCESS(made);
    for (const auto &saved : saves)
        AWAIT_SUCCESS(*saved);

    // The snapshot falls between two saves: every save before it, none after, none in half.
    QCOMPARE(made.value().counts, (RegisterCounts{100, 0, 2, 200}));
    AsyncCall<VerifiedBackup> verified(verifyBackup(folder + QStringLiteral("/busy.zip")));
    AWAIT_SUCCESS(verified);
    QCOMPARE(verified.value().counts, (RegisterCounts{100, 0, 2, 200}));
}

void TestBackupRestore::fullFileSystemRollsBackTheReplacement()
{
    // A real full disk: a file system of 1 MiB holds the current register, and the backup's
    // database alone needs about 2 MiB, so SQLite runs out of room while replacing it.
    const QString mountPoint = path(QStringLiteral("tiny"));
    QDir().mkpath(mountPoint);
    QProcess mount;
    // Mounting usually needs root. Where it fails or takes longer than ten seconds, the test is
    // skipped and does not count as failed.
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=1m"), QStringLiteral("tmpfs"), mountPoint});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
        mount.exitCode() != 0) {
        QSKIP("a tmpfs cannot be mounted here; the injected full disk covers the photo copies");
    }
    // Set up only once the mount has succeeded, and run on each way out, as a failed check returns
    // early. The lazy option -l detaches the file system even if a database file on it is still
    // open.
    const auto unmount = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
    });

    const QString large = path(QStringLiteral("large"));
    QDir().mkpath(large);
    Database source = openDatabase(large + QStringLiteral("/pedigree.db"));
    seedRegister(large + QStringLiteral("/pedigree.db"), large + QStringLiteral("/animal_images"));
    // hex writes two characters for each byte, so a million random bytes become two million
    // characters, more than the whole 1 MiB file system can hold.
    RawSqlite(large + QStringLiteral("/pedigree.db"))
        .exec(QStringLiteral("INSERT INTO BreederSettings (id, breederName, address) VALUES"
                             " (2, 'Archive', hex(randomblob(1000000)))"));
    AsyncCall<BackupSummary> made(createBackup(source, large + QStringLiteral("/large.zip")));
    AWAIT_SUCCESS(made);

    // The current register lies on the small file system, while the backup and its source stay
    // outside, so only the restore can run out of room.
    Database current = currentRegister(mountPoint);
    const QString databaseFile = mountPoint + QStringLiteral("/pedigree.db");
    const QString before = checksumOf(databaseFile);
    const QStringList photosBefore = folderListing(mountPoint + QStringLiteral("/docs"));
    const QStringList filesBefore = QDir(mountPoint).entryList(QDir::Files);

    AsyncCall<RestoreSummary> restored(
        restoreBackup(current, large + QStringLiteral("/large.zip"),
                      mountPoint + QStringLiteral("/docs/animal_images")));
    AWAIT_FAILURE(restored);
    QVERIFY2(restored.errorText().contains(QStringLiteral("the disk is full")),
             qPrintable(restored.errorText()));
    QCOMPARE(checksumOf(databaseFile), before);
    // The photo folder is on the same full disk, so photos that the restore may have copied by
    // then must be gone again too.
    QCOMPARE(folderListing(mountPoint + QStringLiteral("/docs")), photosBefore);
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files), filesBefore);
    AsyncCall<QList<RowMap>> read(current.rawQuery(QStringLiteral("SELECT name FROM Animals")));
    AWAIT_SUCCESS(read);
    QCOMPARE(read.value().size(), 1);
}

// A guiless main gives the tests an event loop without needing a display. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestBackupRestore)
#include "tst_backup_restore.moc"
