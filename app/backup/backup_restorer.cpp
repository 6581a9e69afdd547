#include "backup/backup_restorer.h"

#include "database/off_thread.h"
#include "backup/backup_check.h"
#include "backup/backup_error.h"
#include "database/register_file.h"
#include "backup/sha256.h"
#include "backup/sqlite_copy.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace {

using PhotoMoves = QList<std::pair<QString, QString>>;

// What a restore has put on disk so far, so that a failure can take it away again.
struct Placed
{
    QStringList photos;
    QString createdFolder;
    QString previousDatabase;

    void undo() const
    {
        for (const QString &photo : photos)
            QFile::remove(photo);
        if (!createdFolder.isEmpty())
            QDir().rmdir(createdFolder);
        if (!previousDatabase.isEmpty())
            QFile::remove(previousDatabase);
    }
};

QString numbered(const QString &folder, const QString &fileName, int number)
{
    if (number == 1)
        return QDir(folder).filePath(fileName);
    const QFileInfo info(fileName);
    const QString stem = info.completeBaseName().isEmpty() ? fileName : info.completeBaseName();
    const QString suffix = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
                               ? QString()
                               : u'.' + info.suffix();
    return QDir(folder).filePath(QStringLiteral("%1-%2%3").arg(stem).arg(number).arg(suffix));
}

bool holds(const QString &path, const BackupFile &file)
{
    return QFileInfo(path).size() == file.size && digestOfFile(path).sha256 == file.sha256;
}

void writePhoto(const CheckedArchive &archive, const BackupFile &file, QIODevice &output,
                const QString &path, ProgressMeter &meter)
{
    archive.read(file, meter, [&](const char *data, qsizetype size) {
        if (output.write(data, size) != size)
            throw BackupError(
                QStringLiteral("cannot write the photo %1: %2").arg(path, output.errorString()));
    });
    if (auto *device = qobject_cast<QFileDevice *>(&output); device && !device->flush())
        throw BackupError(
            QStringLiteral("cannot write the photo %1: %2").arg(path, device->errorString()));
}

// Copies every photo of the backup into folder, checking each against the manifest on the
// way, and yields where each original path now lies.
PhotoMoves placePhotos(const CheckedArchive &archive, const QString &folder, PhotoOutput &output,
                       ProgressMeter &meter, Placed &placed)
{
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw BackupError(QStringLiteral("cannot create the photo folder %1").arg(folder));
        placed.createdFolder = folder;
    }
    PhotoMoves moves;
    for (const BackupFile &file : archive.manifest().files) {
        if (file.name == QLatin1String(BackupManifest::databaseName))
            continue;
        if (file.originalPath.isEmpty()) {
            archive.read(file, meter);
            continue;
        }
        const QString fileName = QFileInfo(file.name).fileName();
        QString path;
        for (int number = 1;; ++number) {
            path = numbered(folder, fileName, number);
            if (!QFileInfo::exists(path)) {
                std::unique_ptr<QIODevice> device = output.create(path);
                placed.photos.append(path);
                writePhoto(archive, file, *device, path, meter);
                break;
            }
            if (holds(path, file)) {
                // Checked all the same, so a restore refuses every backup a check refuses.
                archive.read(file, meter);
                break;
            }
        }
        moves.append({file.originalPath, path});
    }
    return moves;
}

} // namespace

QString previousDatabasePath(const QString &databaseFile, const QDateTime &now)
{
    const QFileInfo info(databaseFile);
    const QString stem = info.completeBaseName() + QStringLiteral(".before-restore-") +
                         now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = info.dir().filePath(stem + QStringLiteral(".db"));
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = info.dir().filePath(QStringLiteral("%1-%2.db").arg(stem).arg(number));
    return path;
}

QCoro::Task<RestoreSummary> restoreBackup(Database database, QString archivePath,
                                          QString photosFolder, RestoreOptions options)
{
    // The rows name photos by absolute paths, whatever the working directory.
    photosFolder = QDir(photosFolder).absolutePath();
    auto staging = std::make_shared<QTemporaryDir>();
    if (!staging->isValid()) {
        throw BackupError(
            QStringLiteral("cannot make a temporary folder: %1").arg(staging->errorString()));
    }
    const QString staged = staging->filePath(QLatin1String(BackupManifest::databaseName));
    auto meter = std::make_shared<ProgressMeter>(options.progress);
    auto archive = std::make_shared<std::optional<CheckedArchive>>();

    // The database first, so that nothing is copied from a backup whose database is unusable.
    // Tasks are made outside co_await: GCC 12 destroys a lambda inside one twice.
    auto checked = offThread([archivePath, staged, archive, meter] {
        const CheckedArchive &opened = archive->emplace(archivePath);
        const BackupFile *database =
            opened.manifest().file(QLatin1String(BackupManifest::databaseName));
        // The database is read from the archive and written into the open one.
        meter->addTotal(opened.totalSize() + database->size);
        return opened.extractDatabase(staged, *meter);
    });
    RestoreSummary summary;
    summary.counts = co_await std::move(checked);

    // The current database is kept beside itself on the database worker while the photos are
    // copied on another thread; a failure of either undoes both, once both have ended.
    auto placed = std::make_shared<Placed>();
    const QString previous = previousDatabasePath(database.path(), options.now);
    auto kept = database.run(
        [previous](SqliteConnection &connection) { copyDatabaseTo(connection, previous); });
    PhotoOutput *output = options.photos;
    auto photosPlaced = offThread([=] {
        const PhotoMoves moves = placePhotos(**archive, photosFolder, *output, *meter, *placed);
        RegisterFile(staged).movePhotos(moves);
        return int(moves.size());
    });
    std::exception_ptr failure;
    try {
        co_await std::move(kept);
        placed->previousDatabase = previous;
    } catch (...) {
        failure = std::current_exception();
    }
    int photos = 0;
    try {
        photos = co_await std::move(photosPlaced);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }

    try {
        if (failure)
            std::rethrow_exception(failure);
        summary.previousDatabase = previous;
        summary.photosCopied = int(placed->photos.size());
        summary.photosKept = photos - summary.photosCopied;
        auto replaced = database.run([staged, meter](SqliteConnection &connection) {
            replaceDatabaseFrom(connection, staged);
            meter->advance(QFileInfo(staged).size());
        });
        co_await std::move(replaced);
    } catch (...) {
        placed->undo();
        throw;
    }
    co_return summary;
}
