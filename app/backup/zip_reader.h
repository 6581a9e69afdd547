#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

// Reads the entries of a ZIP archive. Opening checks the archive's directory; reading an entry
// checks its CRC. Every failure throws BackupError.
class ZipReader
{
public:
    explicit ZipReader(const QString &path);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // Every entry's name, in the archive's order (duplicates kept).
    QStringList entryNames() const;
    // The entry's uncompressed size as the archive's directory gives it.
    qint64 sizeOf(const QString &name) const;
    // The whole entry; refused when it is larger than limit.
    QByteArray read(const QString &name, qint64 limit) const;
    // Hands the entry's bytes to sink piece by piece.
    void read(const QString &name, const std::function<void(const char *, qsizetype)> &sink) const;

private:
    qint64 indexOf(const QString &name) const;

    QString _path;
    zip *_archive = nullptr;
};
