#include "backup/zip_writer.h"

#include "backup/backup_error.h"
#include "backup/progress_meter.h"
#include "backup/sha256.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstring>

// A libzip source over one file, or over bytes generated when libzip comes to them, that
// hashes the bytes as libzip reads them.
struct ZipWriter::FileSource
{
    QString name;
    QString path;
    qint64 size = 0;
    std::function<QByteArray()> generate;
    ProgressMeter *meter = nullptr;
    // Set once the whole entry has been read.
    QString sha256;

    QFile file;
    QBuffer generated;
    QIODevice *input = nullptr;
    // libzip asks for a few kilobytes at a time; the file is read a mebibyte at a time, into a
    // buffer of the thread's own (the files are read one after the other).
    QByteArray *block = nullptr;
    qsizetype blockFill = 0;
    qsizetype blockTaken = 0;
    std::unique_ptr<Sha256> hash;
    qint64 read = 0;
    zip_error_t error;
    QString failure;

    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }

    zip_int64_t fail(const QString &reason, int code, int systemError = 0)
    {
        failure = reason;
        zip_error_set(&error, code, systemError);
        return -1;
    }

    zip_int64_t open()
    {
        if (generate) {
            generated.setData(generate());
            if (generated.size() != size)
                return fail(QStringLiteral("%1 did not come out at its planned size").arg(name),
                            ZIP_ER_INCONS);
            input = &generated;
        } else {
            file.setFileName(path);
            input = &file;
        }
        blockFill = blockTaken = 0;
        if (!input->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return fail(QStringLiteral("cannot read %1: %2").arg(path, input->errorString()),
                        ZIP_ER_OPEN, errno);
        }
        hash = std::make_unique<Sha256>();
        read = 0;
        return 0;
    }

    zip_int64_t readInto(void *data, zip_uint64_t length)
    {
        if (blockTaken == blockFill) {
            thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
            block = &buffer;
            blockFill = qsizetype(input->read(block->data(), block->size()));
            blockTaken = 0;
            if (blockFill < 0) {
                blockFill = 0;
                return fail(QStringLiteral("cannot read %1: %2").arg(path, input->errorString()),
                            ZIP_ER_READ, errno);
            }
        }
        const qint64 count = std::min<qint64>(qint64(length), blockFill - blockTaken);
        std::memcpy(data, block->constData() + blockTaken, size_t(count));
        blockTaken += qsizetype(count);
        read += count;
        if (read > size || (count == 0 && read != size)) {
            return fail(QStringLiteral("%1 changed while it was being backed up").arg(path),
                        ZIP_ER_INCONS);
        }
        if (count == 0) {
            if (hash)
                sha256 = hash->hexDigest();
            hash.reset();
            return 0;
        }
        hash->add(static_cast<const char *>(data), count);
        if (meter)
            meter->advance(count);
        return count;
    }

    zip_int64_t call(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return readInto(data, length);
        case ZIP_SOURCE_CLOSE:
            input->close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->size = zip_uint64_t(size);
            stat->mtime = generate ? QDateTime::currentSecsSinceEpoch()
                                   : QFileInfo(path).lastModified().toSecsSinceEpoch();
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length,
                                zip_source_cmd_t command)
    {
        return static_cast<FileSource *>(state)->call(data, length, command);
    }
};

namespace {

QString archiveError(zip *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

} // namespace

ZipWriter::ZipWriter(const QString &path) : _path(path)
{
    int code = 0;
    _archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw BackupError(QStringLiteral("cannot write %1: %2").arg(path, reason));
    }
}

ZipWriter::~ZipWriter()
{
    if (_archive)
        zip_discard(_archive);
}

void ZipWriter::addFile(const QString &name, const QString &path, qint64 size, ProgressMeter *meter)
{
    auto file = std::make_unique<FileSource>();
    file->name = name;
    file->path = path;
    file->size = size;
    file->meter = meter;
    zip_source_t *source = zip_source_function(_archive, &FileSource::callback, file.get());
    _files.push_back(std::move(file));
    add(name, source);
}

void ZipWriter::addGenerated(const QString &name, qint64 size, std::function<QByteArray()> generate)
{
    auto file = std::make_unique<FileSource>();
    file->name = name;
    file->path = name;
    file->size = size;
    file->generate = std::move(generate);
    zip_source_t *source = zip_source_function(_archive, &FileSource::callback, file.get());
    _files.push_back(std::move(file));
    add(name, source);
}

QString ZipWriter::digestOf(const QString &name) const
{
    for (const auto &file : _files) {
        if (file->name == name)
            return file->sha256;
    }
    return {};
}

void ZipWriter::addData(const QString &name, const QByteArray &data)
{
    _data.push_back(data);
    add(name, zip_source_buffer(_archive, _data.back().constData(), zip_uint64_t(data.size()), 0));
}

void ZipWriter::add(const QString &name, zip_source *source)
{
    if (!source)
        throw BackupError(QStringLiteral("cannot write %1: %2").arg(_path, archiveError(_archive)));
    const zip_int64_t index =
        zip_file_add(_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw BackupError(
            QStringLiteral("cannot add %1 to %2: %3").arg(name, _path, archiveError(_archive)));
    }
    zip_set_file_compression(_archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
}

void ZipWriter::close()
{
    if (zip_close(_archive) == 0) {
        _archive = nullptr;
        return;
    }
    for (const auto &file : _files) {
        if (!file->failure.isEmpty())
            throw BackupError(file->failure);
    }
    throw BackupError(QStringLiteral("cannot write %1: %2").arg(_path, archiveError(_archive)));
}
