/*
 * Checks a backup in stages, each relying on the one before. Opening a CheckedArchive vets the
 * entry names, parses the manifest and compares the two lists; after that each file is streamed
 * through checkEntry, which compares size and digest. checkBackup takes the database first,
 * writing it to disk so that it can be opened and examined, then reads the remaining files only to
 * check them. verifyBackup does the same on a pool thread inside a temporary folder.
 */
#include "backup/backup_check.h"

#include "database/off_thread.h"
#include "backup/backup_error.h"
#include "database/register_file.h"
#include "backup/sha256.h"
#include "backup/zip_reader.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "text/count_text.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// 64 << 20 is 67,108,864 bytes, the limit passed when the manifest is read, since its text is held
// in memory as a whole.
constexpr qint64 manifestLimit = 64 << 20;

void checkNames(const QStringList &names)
{
    QSet<QString> seen;
    for (const QString &name : names) {
        if (!isSafeEntryName(name))
            throw BackupError(
                QStringLiteral("the backup holds an entry with an unsafe name: %1").arg(name));
        if (seen.contains(name))
            throw BackupError(QStringLiteral("the backup holds %1 twice").arg(name));
        seen.insert(name);
    }
}

// Compares in both directions, so neither side can hold a name the other lacks. Because the
// database must be listed, extractDatabase can dereference the result of file() without testing it
// for null.
void checkListing(const BackupManifest &manifest, const QStringList &entries)
{
    const QString manifestName = QLatin1String(BackupManifest::fileName);
    if (!manifest.file(QLatin1String(BackupManifest::databaseName)))
        throw BackupError(QStringLiteral("the backup's manifest lists no database"));
    for (const BackupFile &file : manifest.files) {
        if (!isSafeEntryName(file.name))
            throw BackupError(
                QStringLiteral("the backup's manifest lists an unsafe name: %1").arg(file.name));
        if (!entries.contains(file.name))
            throw BackupError(QStringLiteral("%1 is missing from the backup").arg(file.name));
    }
    for (const QString &entry : entries) {
        // The manifest does not list itself, so its own entry is exempt.
        if (entry != manifestName && !manifest.file(entry))
            throw BackupError(
                QStringLiteral("%1 is in the backup but not in its manifest").arg(entry));
    }
}

// Streams one entry through SHA-256, handing its bytes to sink as well.
void checkEntry(const ZipReader &archive, const BackupFile &file, ProgressMeter &meter,
                const std::function<void(const char *, qsizetype)> &sink)
{
    // The size the archive states is compared first, so a mismatch is refused before anything is
    // unpacked.
    const qint64 stored = archive.sizeOf(file.name);
    if (stored != file.size) {
        throw BackupError(QStringLiteral("%1 should be %2, but the backup holds %3")
                              .arg(file.name, countOf(file.size, u"byte", u"bytes"),
                                   countOf(stored, u"byte", u"bytes")));
    }
    Sha256 hash;
    qint64 read = 0;
    archive.read(file.name, [&](const char *data, qsizetype size) {
        read += size;
        // Stops before surplus bytes reach the hash or the sink: with a size of 100 and pieces of
        // 64, the second piece brings read to 128 and throws.
        if (read > file.size)
            throw BackupError(
                QStringLiteral("%1 in the backup is longer than its manifest says").arg(file.name));
        hash.add(data, size);
        if (sink)
            sink(data, size);
        meter.advance(size);
    });
    // The running check catches only surplus, so data that ends early is caught here. The digests
    // are compared as text, so the manifest's must use the same letter case as hexDigest.
    if (read != file.size || hash.hexDigest() != file.sha256) {
        throw BackupError(
            QStringLiteral("%1 in the backup is damaged: its contents do not match the manifest")
                .arg(file.name));
    }
}

RegisterCounts checkDatabase(const QString &path)
{
    QFile file(path);
    // The header is 15 characters and a closing zero byte, hence the explicit length of 16. SQLite
    // would open an empty file as a new, empty database; here it fails for want of those 16 bytes.
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3", 16))
        throw BackupError(QStringLiteral("the database in the backup is not a SQLite database"));
    file.close();
    // Only DatabaseError is translated below; the BackupErrors thrown inside the block pass
    // through with their own wording.
    try {
        RegisterFile database(path);
        const QString problem = database.integrityProblem();
        if (!problem.isEmpty())
            throw BackupError(
                QStringLiteral("the database in the backup is damaged: %1").arg(problem));
        const int version = database.schemaVersion();
        // Older versions are refused as well as newer ones, since nothing here migrates a
        // database.
        if (version != DatabaseHelper::schemaVersion) {
            throw BackupError(QStringLiteral("the database in the backup has schema version %1, "
                                             "which this program does not know (it knows %2)")
                                  .arg(version)
                                  .arg(DatabaseHelper::schemaVersion));
        }
        return database.counts();
    } catch (const DatabaseError &error) {
        throw BackupError(
            QStringLiteral("the database in the backup cannot be read: %1").arg(error.message()));
    }
}

} // namespace

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    // split keeps empty parts, so "photos//a.jpg" and "photos/" are refused along with
    // "photos/../a.jpg". Only a whole part of dots counts: "photos/..a.jpg" passes.
    const QStringList parts = name.split(u'/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// Names are vetted before any entry is read. A throw at any step leaves no object behind, so the
// other methods can rely on a manifest that matches the archive.
CheckedArchive::CheckedArchive(const QString &archivePath)
    : _path(archivePath), _archive(archivePath)
{
    const QStringList entries = _archive.entryNames();
    checkNames(entries);
    if (!entries.contains(QLatin1String(BackupManifest::fileName)))
        throw BackupError(
            QStringLiteral("%1 is not a Kestrova backup: it has no manifest").arg(archivePath));
    _manifest = BackupManifest::fromJson(
        _archive.read(QLatin1String(BackupManifest::fileName), manifestLimit));
    checkListing(_manifest, entries);
}

qint64 CheckedArchive::totalSize() const
{
    qint64 total = 0;
    for (const BackupFile &file : _manifest.files)
        total += file.size;
    return total;
}

void CheckedArchive::read(const BackupFile &file, ProgressMeter &meter,
                          const std::function<void(const char *, qsizetype)> &sink) const
{
    checkEntry(_archive, file, meter, sink);
}

RegisterCounts CheckedArchive::extractDatabase(const QString &databaseFile,
                                               ProgressMeter &meter) const
{
    QFile database(databaseFile);
    if (!database.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(
            QStringLiteral("cannot write %1: %2").arg(databaseFile, database.errorString()));
    // The file stays on disk when a check throws, so the caller has to own the place it lies in
    // and clear it up.
    checkEntry(_archive, *_manifest.file(QLatin1String(BackupManifest::databaseName)), meter,
               [&](const char *data, qsizetype size) {
                   if (database.write(data, size) != size)
                       throw BackupError(QStringLiteral("cannot write %1: %2")
                                             .arg(databaseFile, database.errorString()));
               });
    // Brings out a write error still hidden in the buffer, such as a full disk, before
    // checkDatabase opens the file and would call it damaged.
    if (!database.flush())
        throw BackupError(
            QStringLiteral("cannot write %1: %2").arg(databaseFile, database.errorString()));
    database.close();
    return checkDatabase(databaseFile);
}

VerifiedBackup checkBackup(const QString &archivePath, const QString &databaseFile,
                           ProgressMeter &meter)
{
    const CheckedArchive archive(archivePath);
    meter.addTotal(archive.totalSize());
    VerifiedBackup backup{archive.manifest(), archive.extractDatabase(databaseFile, meter)};
    for (const BackupFile &file : archive.manifest().files) {
        // Already read by extractDatabase. With a database of 4,000 bytes and a photo of 1,000, a
        // second reading would take the meter to 9,000 of 5,000.
        if (file.name != QLatin1String(BackupManifest::databaseName))
            archive.read(file, meter);
    }
    return backup;
}

QCoro::Task<VerifiedBackup> verifyBackup(QString archivePath, ProgressMeter::Report progress)
{
    // Made outside co_await: GCC 12 destroys a lambda inside one twice.
    auto checked = offThread([archivePath, progress] {
        // Lives inside the job, so the folder is removed when the job ends, whether by return or
        // by exception, and after checkBackup has closed its files.
        QTemporaryDir staging;
        if (!staging.isValid())
            throw BackupError(
                QStringLiteral("cannot make a temporary folder: %1").arg(staging.errorString()));
        ProgressMeter meter(progress);
        return checkBackup(archivePath,
                           staging.filePath(QLatin1String(BackupManifest::databaseName)), meter);
    });
    co_return co_await std::move(checked);
}
