#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

// Where libzip writes a new archive: a temporary file beside `path`, written a mebibyte at a
// time (libzip hands over a few kilobytes at a time, which as system calls cost more than the
// copying), renamed to `path` once the archive is complete and removed otherwise. An existing
// file at `path` is replaced only by a complete archive.
class ArchiveOutput
{
public:
    explicit ArchiveOutput(QString path);
    ~ArchiveOutput();
    ArchiveOutput(const ArchiveOutput &) = delete;
    ArchiveOutput &operator=(const ArchiveOutput &) = delete;

    // A libzip source over this output, for zip_open_from_source; it must not outlive this.
    zip_source_t *source(zip_error_t *error);
    // Why writing failed, in words; empty while nothing failed.
    QString failure() const { return _failure; }

private:
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);
    zip_int64_t call(void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t fail(const QString &reason, int code, int systemError = 0);
    zip_int64_t begin();
    zip_int64_t write(const void *data, zip_uint64_t length);
    zip_int64_t seek(void *arguments, zip_uint64_t length);
    bool flush();
    zip_int64_t commit();
    void discard();

    QString _path;
    QFile _file;
    QByteArray _pending;
    // The write position: the file's own, plus the bytes pending.
    qint64 _position = 0;
    QString _failure;
    zip_error_t _error;
};
