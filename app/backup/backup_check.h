#pragma once

#include "backup/backup_manifest.h"
#include "backup/progress_meter.h"

#include "backup/zip_reader.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// What a sound backup holds, as shown before a restore.
struct VerifiedBackup
{
    BackupManifest manifest;
    // Counted in the backup's database itself.
    RegisterCounts counts;
};

// A backup archive opened for checking. Opening checks the names of its entries and its
// manifest, which must list exactly the entries there are; each file is checked against the
// manifest as it is read. Every failure throws BackupError naming the problem.
class CheckedArchive
{
public:
    explicit CheckedArchive(const QString &archivePath);

    const BackupManifest &manifest() const { return _manifest; }
    // The bytes of every file the manifest lists.
    qint64 totalSize() const;
    // Writes the database to databaseFile and checks it: its size and SHA-256, then that it is
    // SQLite, passes PRAGMA integrity_check and has a schema version this program knows.
    RegisterCounts extractDatabase(const QString &databaseFile, ProgressMeter &meter) const;
    // Hands file's bytes to sink (when there is one) and checks their size and SHA-256; the
    // failure comes after the last piece, so a sink must be ready to take back what it took.
    void read(const BackupFile &file, ProgressMeter &meter,
              const std::function<void(const char *, qsizetype)> &sink = {}) const;

private:
    QString _path;
    ZipReader _archive;
    BackupManifest _manifest;
};

// Checks the archive at archivePath entry by entry and writes its database to databaseFile,
// which the checks then open. A backup passes when the archive opens, no entry's name is
// absolute or climbs out of the archive, the manifest reads and lists exactly the entries
// there are, every entry's size and SHA-256 match the manifest, and the database is SQLite,
// passes PRAGMA integrity_check and has a schema version this program knows. Throws
// BackupError naming the first problem found. Runs on the calling thread.
VerifiedBackup checkBackup(const QString &archivePath, const QString &databaseFile,
                           ProgressMeter &meter);

// checkBackup off the calling thread, with the database written to a temporary folder that is
// gone afterwards.
QCoro::Task<VerifiedBackup> verifyBackup(QString archivePath, ProgressMeter::Report progress = {});

// Whether name may stand in a backup: relative, without "." or ".." parts, drive letters or
// backslashes.
bool isSafeEntryName(const QString &name);
