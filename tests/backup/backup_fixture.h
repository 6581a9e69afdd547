#pragma once

#include "database/database.h"

#include "file_contents.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A register on disk for the backup tests: its database, opened through the application's
// database layer, and its photos.
struct Register
{
    QString databaseFile;
    QString photoFolder;
    Database database;
};

// Opens (creating) the database at databaseFile through the application's own helper.
Database openDatabase(const QString &databaseFile);
// Two breeds, two custom fields, three animals with values: "Aster" and "Birch" with photos
// written into photoFolder ("aster.jpg", "birch.png"), "Cedar" naming a photo that is missing.
void seedRegister(const QString &databaseFile, const QString &photoFolder);

// The SHA-256 of a file's bytes, or an empty text when it cannot be read.
QString checksumOf(const QString &path);
// Every file below folder, by relative path, with its checksum: "name sha".
QStringList folderListing(const QString &folder);

// One entry of an archive, read or to be written.
struct Entry
{
    QString name;
    QByteArray data;
};
QList<Entry> entriesOf(const QString &archive);
// Writes entries as a new archive; with refreshManifest, the manifest's sizes and checksums
// are made to fit the entries first (a backup that is consistent but spoilt otherwise).
void writeArchive(const QString &archive, QList<Entry> entries, bool refreshManifest);
// Flips one byte of the archive's file inside the stored bytes of needle.
void flipByteInside(const QString &archive, const QByteArray &needle);
