#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class ProgressMeter;
struct zip;

// Writes a new ZIP archive with every entry stored as it is (photos are compressed already).
// Nothing reaches the archive's path before close() has written all of it: libzip writes a
// temporary file beside it and renames that at the end, so an existing file is replaced only
// by a complete archive. Without close() (or when it fails) the path is left as it was.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // The file at path, read when close() writes it. Its SHA-256 is taken as it is read and
    // must equal sha256 (and its size, size), or close() fails: a file that changed since it
    // was listed never lands in the archive unnoticed.
    void addFile(const QString &name, const QString &path, qint64 size, const QString &sha256,
                 ProgressMeter *meter);
    void addData(const QString &name, const QByteArray &data);
    // Writes the archive; throws BackupError naming the file or the cause.
    void close();

private:
    struct FileSource;
    void add(const QString &name, struct zip_source *source);

    QString _path;
    zip *_archive = nullptr;
    std::vector<std::unique_ptr<FileSource>> _files;
    std::vector<QByteArray> _data;
};
