/*
 * Makes a backup in two jobs that share a temporary folder. The first copies the live database to
 * a snapshot on the database worker; the second, on a pool thread, takes the counts, the schema
 * version and the photo paths from that snapshot, so the manifest describes the database stored
 * beside it. The manifest is sized with placeholder digests and gets the real ones once the files
 * are stored.
 */
#include "backup/backup_creator.h"

#include "database/off_thread.h"
#include "backup/backup_error.h"
#include "database/register_file.h"
#include "backup/sqlite_copy.h"
#include "backup/zip_writer.h"
#include "database/database_helper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// The photo's own file name, made safe to stand in an archive and on any file system.
QString entryFileName(const QString &photoPath)
{
    QString name = QFileInfo(photoPath).fileName();
    for (QChar &character : name) {
        // Some file systems allow backslashes and colons in names, but isSafeEntryName refuses
        // them, and a backup holding one would fail its own check. "a:b.jpg" becomes "a_b.jpg".
        if (character == u'\\' || character == u':' || character == u'/')
            character = u'_';
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("photo");
    return name;
}

// Photos from different folders can share a file name: the first "rex.jpg" becomes
// "photos/rex.jpg", the second "photos/rex-2.jpg". A name with nothing before its only dot, such
// as ".jpg", is used whole as the stem and gives ".jpg-2".
QString uniqueEntryName(const QString &photoPath, QSet<QString> &taken)
{
    const QString fileName = entryFileName(photoPath);
    const QFileInfo info(fileName);
    const QString stem = info.completeBaseName().isEmpty() ? fileName : info.completeBaseName();
    const QString suffix = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
                               ? QString()
                               : u'.' + info.suffix();
    QString name = QLatin1String(BackupManifest::photosFolder) + fileName;
    for (int number = 2; taken.contains(name); ++number)
        name = QStringLiteral("%1%2-%3%4")
                   .arg(QLatin1String(BackupManifest::photosFolder), stem)
                   .arg(number)
                   .arg(suffix);
    taken.insert(name);
    return name;
}

// One pass over the files: each is hashed while libzip stores it, and the manifest, written
// last, names the digests taken on the way. Its size is known beforehand, since a digest is
// always 64 hex digits.
BackupSummary writeArchive(const QString &snapshot, const QString &archivePath,
                           const ProgressMeter::Report &progress, const QDateTime &now)
{
    ProgressMeter meter(progress);
    BackupManifest manifest;
    manifest.programVersion = QStringLiteral(KESTROVA_VERSION);
    manifest.createdAt = now;
    QStringList photoPaths;
    {
        // The block closes the snapshot before its size is taken and its bytes are stored.
        RegisterFile file(snapshot);
        manifest.counts = file.counts();
        manifest.schemaVersion = file.schemaVersion();
        photoPaths = file.photoPaths();
    }

    const QString unknownDigest(64, u'0');
    manifest.files.append({QLatin1String(BackupManifest::databaseName), QFileInfo(snapshot).size(),
                           unknownDigest, QString()});
    QSet<QString> taken;
    for (const QString &path : std::as_const(photoPaths)) {
        const QFileInfo info(path);
        // A photo that is gone, or a path that is a folder, is noted in the manifest and does not
        // stop the backup.
        if (!info.isFile()) {
            manifest.missingPhotos.append(path);
            continue;
        }
        manifest.files.append({uniqueEntryName(path, taken), info.size(), unknownDigest, path});
    }

    ZipWriter writer(archivePath);
    for (const BackupFile &file : std::as_const(manifest.files)) {
        meter.addTotal(file.size);
        // Only the database's entry has an empty originalPath.
        const QString source = file.originalPath.isEmpty() ? snapshot : file.originalPath;
        writer.addFile(file.name, source, file.size, &meter);
    }
    writer.addGenerated(QLatin1String(BackupManifest::fileName), manifest.toJson().size(),
                        [&manifest, &writer] {
                            // digestOf needs files that have already been stored, so this entry
                            // must come after them. The captures are references, so manifest and
                            // writer must stay in place until the writer is done.
                            for (BackupFile &file : manifest.files)
                                file.sha256 = writer.digestOf(file.name);
                            return manifest.toJson();
                        });
    writer.close();

    // The list includes the database, so three files mean two photos. The archive's size is right
    // only after close.
    return {manifest.counts, int(manifest.files.size() - 1), int(manifest.missingPhotos.size()),
            QFileInfo(archivePath).size()};
}

} // namespace

QCoro::Task<BackupSummary> createBackup(Database database, QString archivePath,
                                        ProgressMeter::Report progress, QDateTime now)
{
    auto staging = std::make_shared<QTemporaryDir>();
    if (!staging->isValid()) {
        throw BackupError(
            QStringLiteral("cannot make a temporary folder: %1").arg(staging->errorString()));
    }
    const QString snapshot = staging->filePath(QLatin1String(BackupManifest::databaseName));
    // Tasks are made outside co_await: GCC 12 destroys a lambda inside one twice.
    auto snapshotTaken = database.run([snapshot](SqliteConnection &connection) {
        copyDatabaseTo(connection, snapshot, Durability::Scratch);
    });
    co_await std::move(snapshotTaken);
    // The job never uses staging itself; holding it keeps the folder, and the snapshot in it,
    // until the archive is written.
    auto written = offThread([staging, snapshot, archivePath, progress, now] {
        return writeArchive(snapshot, archivePath, progress, now);
    });
    co_return co_await std::move(written);
}
