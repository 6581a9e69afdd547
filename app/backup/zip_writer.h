#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ArchiveOutput;
class ProgressMeter;
struct zip;

// Writes a new ZIP archive with every entry stored as it is (photos are compressed already).
// Nothing reaches the archive's path before close() has written all of it: the archive is
// written to a temporary file beside it, renamed at the end, so an existing file is replaced
// only by a complete archive. Without close() (or when it fails) the path is left as it was.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // The file at path, read when close() writes it; its SHA-256 is taken as it is read (see
    // digestOf). Its size must still be size then, or close() fails.
    void addFile(const QString &name, const QString &path, qint64 size, ProgressMeter *meter);
    void addData(const QString &name, const QByteArray &data);
    // An entry of exactly size bytes made by generate when close() comes to it, after every
    // entry added before it: a manifest can then name the digests of the files before it.
    void addGenerated(const QString &name, qint64 size, std::function<QByteArray()> generate);
    // The SHA-256 of a file added with addFile, in lower-case hex, once close() has read it.
    QString digestOf(const QString &name) const;
    // Writes the archive; throws BackupError naming the file or the cause.
    void close();

private:
    struct FileSource;
    void add(const QString &name, struct zip_source *source);

    QString _path;
    std::unique_ptr<ArchiveOutput> _output;
    zip *_archive = nullptr;
    std::vector<std::unique_ptr<FileSource>> _files;
    std::vector<QByteArray> _data;
};
