#include "backup/backup_restorer.h"

#include "backup/background.h"
#include "backup/backup_check.h"
#include "backup/backup_error.h"
#include "backup/register_file.h"
#include "backup/sha256.h"
#include "backup/sqlite_copy.h"
#include "backup/zip_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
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

void writePhoto(const ZipReader &archive, const BackupFile &file, QIODevice &output,
                const QString &path, ProgressMeter &meter)
{
    Sha256 hash;
    archive.read(file.name, [&](const char *data, qsizetype size) {
        hash.add(data, size);
        if (output.write(data, size) != size)
            throw BackupError(
                QStringLiteral("cannot write the photo %1: %2").arg(path, output.errorString()));
        meter.advance(size);
    });
    if (auto *device = qobject_cast<QFileDevice *>(&output); device && !device->flush())
        throw BackupError(
            QStringLiteral("cannot write the photo %1: %2").arg(path, device->errorString()));
    if (hash.hexDigest() != file.sha256)
        throw BackupError(
            QStringLiteral("%1 in the backup changed while it was being restored").arg(file.name));
}

// Copies every photo of the backup into folder and yields where each original path now lies.
PhotoMoves placePhotos(const QString &archivePath, const BackupManifest &manifest,
                       const QString &folder, PhotoOutput &output, ProgressMeter &meter,
                       Placed &placed)
{
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw BackupError(QStringLiteral("cannot create the photo folder %1").arg(folder));
        placed.createdFolder = folder;
    }
    const ZipReader archive(archivePath);
    PhotoMoves moves;
    for (const BackupFile &file : manifest.files) {
        if (file.originalPath.isEmpty())
            continue;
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
                meter.advance(file.size);
                break;
            }
        }
        moves.append({file.originalPath, path});
    }
    return moves;
}

// Reports the first part of the work as the first half of the bar, the rest as the second.
ProgressMeter::Report half(const ProgressMeter::Report &report, double offset)
{
    if (!report)
        return {};
    return [report, offset](double share) {
        report(offset + share / 2);
    };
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
    auto checking = std::make_shared<ProgressMeter>(half(options.progress, 0));
    // Tasks are made outside co_await: GCC 12 destroys a lambda inside one twice.
    auto checked = offThread(
        [archivePath, staged, checking] { return checkBackup(archivePath, staged, *checking); });
    const VerifiedBackup backup = co_await std::move(checked);

    auto placed = std::make_shared<Placed>();
    const QString previous = previousDatabasePath(database.path(), options.now);
    auto kept = database.run(
        [previous](SqliteConnection &connection) { copyDatabaseTo(connection, previous); });
    co_await std::move(kept);
    placed->previousDatabase = previous;

    RestoreSummary summary;
    summary.counts = backup.counts;
    summary.previousDatabase = previous;
    try {
        auto placing = std::make_shared<ProgressMeter>(half(options.progress, 0.5));
        for (const BackupFile &file : backup.manifest.files)
            placing->addTotal(file.size);
        PhotoOutput *output = options.photos;
        auto photosPlaced = offThread([=] {
            const PhotoMoves moves =
                placePhotos(archivePath, backup.manifest, photosFolder, *output, *placing, *placed);
            RegisterFile(staged).movePhotos(moves);
            return int(moves.size());
        });
        const int photos = co_await std::move(photosPlaced);
        summary.photosCopied = int(placed->photos.size());
        summary.photosKept = photos - summary.photosCopied;
        auto replaced = database.run([staged, placing](SqliteConnection &connection) {
            replaceDatabaseFrom(connection, staged);
            placing->advance(QFileInfo(staged).size());
        });
        co_await std::move(replaced);
    } catch (...) {
        placed->undo();
        throw;
    }
    co_return summary;
}
