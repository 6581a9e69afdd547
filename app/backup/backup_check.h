#pragma once

#include "backup/backup_manifest.h"
#include "backup/progress_meter.h"

#include <QCoroTask>
#include <QString>

// What a sound backup holds, as shown before a restore.
struct VerifiedBackup
{
    BackupManifest manifest;
    // Counted in the backup's database itself.
    RegisterCounts counts;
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
