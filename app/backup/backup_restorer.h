#pragma once

#include "backup/backup_manifest.h"
#include "backup/photo_output.h"
#include "backup/progress_meter.h"
#include "database/database.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

struct RestoreOptions
{
    ProgressMeter::Report progress;
    // Names the copy of the current database kept beside it.
    QDateTime now = QDateTime::currentDateTime();
    PhotoOutput *photos = &PhotoOutput::files();
};

struct RestoreSummary
{
    RegisterCounts counts;
    // Photos written into the photo folder, and photos found there already with the same bytes.
    int photosCopied = 0;
    int photosKept = 0;
    // The copy of the database as it was before the restore.
    QString previousDatabase;
};

// Replaces the register behind database with the backup at archivePath, checking the backup
// as checkBackup does while it reads it, in one pass. The database comes first: it is checked
// before anything changes. Then the current database is copied beside itself as
// "<name>.before-restore-YYYYMMDD-HHMMSS.db", the photos are copied into photosFolder, each
// checked against the manifest on the way (a file of the same name with other bytes is never
// overwritten: the copy gets a new name), the backup's photo paths are pointed at the copies in
// one transaction, and the backup's database replaces the open one through SQLite's backup API,
// so the connection stays valid. Any failure leaves the database and photosFolder as they were
// (the photos copied so far and the copy of the database are removed) and throws BackupError
// naming the cause. The work runs off the calling thread.
QCoro::Task<RestoreSummary> restoreBackup(Database database, QString archivePath,
                                          QString photosFolder, RestoreOptions options = {});

// The name of the copy restoreBackup keeps of databaseFile, free at the time of asking.
QString previousDatabasePath(const QString &databaseFile, const QDateTime &now);
