/*
 * Builds registers and archives for the backup tests, and damages them on purpose. openDatabase
 * has to come before seedRegister, whose plain SQL needs the tables to exist. entriesOf and
 * writeArchive form a round trip: a test reads an archive, alters its entries and writes them
 * back, with or without a fitting manifest. flipByteInside instead spoils the finished file, while
 * checksumOf and folderListing give texts to compare before and after.
 */
#include "backup_fixture.h"

#include "backup/backup_manifest.h"
#include "backup/zip_reader.h"
#include "backup/zip_writer.h"
#include "database/database_helper.h"

#include "async_call.h"
#include "raw_sqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <memory>
#include <stdexcept>

Database openDatabase(const QString &databaseFile)
{
    // Helpers live as long as the process: the connection they open is kept by the factory.
    static std::vector<std::unique_ptr<DatabaseHelper>> helpers;
    helpers.push_back(std::make_unique<DatabaseHelper>(databaseFile));
    // Opening is asynchronous; qWaitFor keeps processing events until it has finished, and the
    // value is read only then.
    AsyncCall<Database> opened(helpers.back()->db());
    if (!QTest::qWaitFor([&] { return opened.isFinished(); }, 10000))
        throw std::runtime_error("the database did not open within 10 seconds");
    return opened.value();
}

void seedRegister(const QString &databaseFile, const QString &photoFolder)
{
    QDir().mkpath(photoFolder);
    const QString aster = QDir(photoFolder).filePath(QStringLiteral("aster.jpg"));
    const QString birch = QDir(photoFolder).filePath(QStringLiteral("birch.png"));
    // Both texts are 12 bytes long, so the photos are 36000 and 6000 bytes. The repeated words
    // give flipByteInside something to find.
    writeFile(aster, QByteArray("ASTER-PHOTO-").repeated(3000));
    writeFile(birch, QByteArray("BIRCH-PHOTO-").repeated(500));
    // The three paths are filled in by one arg call, so a "%2" inside a path is not replaced in
    // turn. "gone.jpg" is never written, which makes Cedar's photo the missing one. Cedar also has
    // no custom values, as both fields belong to the other breed.
    RawSqlite(databaseFile)
        .exec(QStringLiteral(
                  "INSERT INTO Breeds (id, name, description) VALUES (1, 'Collie', 'herding'),"
                  " (2, 'Beagle', NULL);"
                  "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, dropdownOptions,"
                  " includeInPedigree, displayOrder) VALUES (1, 1, 'Colour', 'text', NULL, 1, 0),"
                  " (2, 1, 'Coat', 'dropdown', 'short,long', 0, 1);"
                  "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath,"
                  " pedigreePath, breedId) VALUES"
                  " (1, 'Aster', 'f', '2020-01-02T00:00:00.000', 0, 0, '%1', NULL, 1),"
                  " (2, 'Birch', 'm', '2019-05-06T00:00:00.000', 0, 0, '%2', '/p/b.pdf', 1),"
                  " (3, 'Cedar', 'm', '2021-07-08T00:00:00.000', 2, 1, '%3', NULL, 2);"
                  "INSERT INTO CustomFieldValues (id, animalId, customFieldId, value) VALUES"
                  " (1, 1, 1, 'sable'), (2, 1, 2, 'long'), (3, 2, 1, 'blue');"
                  "INSERT INTO BreederSettings (id, breederName) VALUES (1, 'Hill Kennel');")
                  .arg(aster, birch, QDir(photoFolder).filePath(QStringLiteral("gone.jpg"))));
}

QString checksumOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An empty file still has a checksum, so it differs from an unreadable one.
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

QStringList folderListing(const QString &folder)
{
    QStringList listing;
    // Hidden files are listed too, so a leftover temporary file shows up in a comparison.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        listing.append(QDir(folder).relativeFilePath(path) + u' ' + checksumOf(path));
    }
    // The iterator promises no order; sorting makes two listings comparable.
    listing.sort();
    return listing;
}

QList<Entry> entriesOf(const QString &archive)
{
    const ZipReader reader(archive);
    QList<Entry> entries;
    for (const QString &name : reader.entryNames())
        entries.append({name, reader.read(name, qint64(1) << 30)});
    return entries;
}

// The entries are taken by value, so refreshing the manifest leaves the caller's list alone.
void writeArchive(const QString &archive, QList<Entry> entries, bool refreshManifest)
{
    if (refreshManifest) {
        for (Entry &manifestEntry : entries) {
            if (manifestEntry.name != QLatin1String(BackupManifest::fileName))
                continue;
            BackupManifest manifest = BackupManifest::fromJson(manifestEntry.data);
            // Matches by name only. A listed file without an entry keeps its old size and
            // checksum, and an entry the manifest does not list is not added.
            for (BackupFile &file : manifest.files) {
                for (const Entry &entry : std::as_const(entries)) {
                    if (entry.name == file.name) {
                        file.size = entry.data.size();
                        file.sha256 = QString::fromLatin1(
                            QCryptographicHash::hash(entry.data, QCryptographicHash::Sha256)
                                .toHex());
                    }
                }
            }
            manifestEntry.data = manifest.toJson();
        }
    }
    QFile::remove(archive);
    ZipWriter writer(archive);
    for (const Entry &entry : std::as_const(entries))
        writer.addData(entry.name, entry.data);
    writer.close();
}

void flipByteInside(const QString &archive, const QByteArray &needle)
{
    QByteArray bytes = contentsOf(archive);
    // Finds the first occurrence, and only if the bytes are stored uncompressed in the archive.
    const qsizetype at = bytes.indexOf(needle);
    if (at < 0)
        throw std::runtime_error("the bytes to spoil are not in the archive");
    // Changes one bit of the middle byte and keeps the length. In "ASTER-PHOTO-" that is index 6,
    // where "P" becomes "p".
    bytes[at + needle.size() / 2] = char(bytes[at + needle.size() / 2] ^ 0x20);
    writeFile(archive, bytes);
}
