#include "backup/zip_writer.h"

#include "backup/backup_error.h"
#include "backup/progress_meter.h"
#include "backup/sha256.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

// A libzip source over one file that hashes the bytes as libzip reads them and fails the
// read at the end when they are not the bytes that were listed.
struct ZipWriter::FileSource
{
    QString name;
    QString path;
    qint64 size = 0;
    QString sha256;
    ProgressMeter *meter = nullptr;
    QFile file;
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

    QString takeDigest()
    {
        const QString digest = hash->hexDigest();
        hash.reset();
        return digest;
    }

    zip_int64_t call(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            file.setFileName(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()),
                            ZIP_ER_OPEN, errno);
            }
            hash = std::make_unique<Sha256>();
            read = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 count = file.read(static_cast<char *>(data), qint64(length));
            if (count < 0) {
                return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()),
                            ZIP_ER_READ, errno);
            }
            if (hash)
                hash->add(static_cast<const char *>(data), count);
            read += count;
            if (meter)
                meter->advance(count);
            const bool atEnd = count == 0 && hash;
            if (read > size || (atEnd && (read != size || takeDigest() != sha256))) {
                return fail(QStringLiteral("%1 changed while it was being backed up").arg(path),
                            ZIP_ER_INCONS);
            }
            return count;
        }
        case ZIP_SOURCE_CLOSE:
            file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->size = zip_uint64_t(size);
            stat->mtime = QFileInfo(path).lastModified().toSecsSinceEpoch();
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

void ZipWriter::addFile(const QString &name, const QString &path, qint64 size,
                        const QString &sha256, ProgressMeter *meter)
{
    auto file = std::make_unique<FileSource>();
    file->name = name;
    file->path = path;
    file->size = size;
    file->sha256 = sha256;
    file->meter = meter;
    zip_source_t *source = zip_source_function(_archive, &FileSource::callback, file.get());
    _files.push_back(std::move(file));
    add(name, source);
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
