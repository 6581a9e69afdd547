#pragma once

#include "database/register_counts.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One file stored in a backup archive. originalPath is the photo path the rows named when the
// backup was made (empty for the database), so a restore knows which rows to point at the copy.
struct BackupFile
{
    QString name;
    qint64 size = 0;
    QString sha256;
    QString originalPath;
};

// "manifest.json" of a backup archive: what the archive must hold, byte for byte.
struct BackupManifest
{
    static constexpr char fileName[] = "manifest.json";
    static constexpr char databaseName[] = "pedigree.db";
    static constexpr char photosFolder[] = "photos/";

    QString programVersion;
    int schemaVersion = 0;
    QDateTime createdAt;
    RegisterCounts counts;
    QList<BackupFile> files;
    // Photo paths named by rows whose files were not there when the backup was made.
    QStringList missingPhotos;

    QByteArray toJson() const;
    // Throws BackupError naming what is wrong with the text.
    static BackupManifest fromJson(const QByteArray &json);

    const BackupFile *file(const QString &name) const;
};
