#pragma once

#include "backup/backup_manifest.h"
#include "backup/progress_meter.h"
#include "database/database.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

struct BackupSummary
{
    RegisterCounts counts;
    int photos = 0;
    // Photo paths named by rows whose files were not there; listed in the manifest.
    int missingPhotos = 0;
    qint64 archiveSize = 0;
};

// Writes the whole register behind database to a ZIP archive at archivePath: a snapshot of the
// database taken on the database worker (exact while the window keeps writing), every photo
// the rows name that exists, stored as it is, and the manifest. The work runs off the calling
// thread; progress is reported from there. An existing file at archivePath is replaced only by
// a complete archive. Throws BackupError with a message for the breeder.
QCoro::Task<BackupSummary> createBackup(Database database, QString archivePath,
                                        ProgressMeter::Report progress = {},
                                        QDateTime now = QDateTime::currentDateTimeUtc());
