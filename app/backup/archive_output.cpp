/*
 * Turns libzip's source commands into writes to a temporary file. libzip calls the static
 * callback, which passes each command to call; a run starts with begin, goes through write and
 * seek, and ends in commit or discard. Bytes gather in _pending until flush moves them to _file,
 * and _position counts both, so seek and commit flush first. Errors land in _error, which libzip
 * fetches with ZIP_SOURCE_ERROR.
 */
#include "backup/archive_output.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>

namespace {

constexpr qsizetype chunkSize = 1 << 20;

} // namespace

ArchiveOutput::ArchiveOutput(QString path) : _path(std::move(path))
{
    zip_error_init(&_error);
}

// Takes away a temporary file that was never committed; after a successful commit the file name is
// empty and discard does nothing.
ArchiveOutput::~ArchiveOutput()
{
    discard();
    zip_error_fini(&_error);
}

zip_source_t *ArchiveOutput::source(zip_error_t *error)
{
    return zip_source_function_create(&ArchiveOutput::callback, this, error);
}

// libzip is a C library, so the this pointer given to zip_source_function_create comes back as
// state.
zip_int64_t ArchiveOutput::callback(void *state, void *data, zip_uint64_t length,
                                    zip_source_cmd_t command)
{
    return static_cast<ArchiveOutput *>(state)->call(data, length, command);
}

zip_int64_t ArchiveOutput::call(void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_STAT:
        // Whatever lies at the path now is replaced, never read: libzip then starts an empty
        // archive.
        zip_error_set(&_error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
        return begin();
    case ZIP_SOURCE_WRITE:
        return write(data, length);
    case ZIP_SOURCE_SEEK_WRITE:
        return seek(data, length);
    case ZIP_SOURCE_TELL_WRITE:
        return _position;
    case ZIP_SOURCE_COMMIT_WRITE:
        return commit();
    case ZIP_SOURCE_ROLLBACK_WRITE:
        discard();
        return 0;
    case ZIP_SOURCE_REMOVE:
        return QFile::remove(_path) || !QFileInfo::exists(_path)
                   ? 0
                   : fail(QStringLiteral("cannot remove %1").arg(_path), ZIP_ER_REMOVE);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&_error, data, length);
    case ZIP_SOURCE_FREE:
        // The source holds only a pointer to this object, which its owner destroys, so there is
        // nothing to release.
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Keeps the first reason, since later errors tend to follow from it, but overwrites _error each
// time. Returns -1 so that callers can hand its result straight to libzip.
zip_int64_t ArchiveOutput::fail(const QString &reason, int code, int systemError)
{
    if (_failure.isEmpty())
        _failure = reason;
    zip_error_set(&_error, code, systemError);
    return -1;
}

zip_int64_t ArchiveOutput::begin()
{
    discard();
    const QFileInfo target(_path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "backup.zip" and a random 0xbeef the name is ".backup.zip.0000beef.part". It lies in
        // the target's own folder so that commit's rename stays within one file system.
        _file.setFileName(target.dir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            _pending.reserve(chunkSize);
            _position = 0;
            return 0;
        }
        // Another random name helps only when this one is taken, which NewOnly refuses; another
        // cause, such as a missing folder, ends the loop.
        if (_file.error() != QFileDevice::OpenError || !QFileInfo::exists(_file.fileName()))
            break;
    }
    return fail(QStringLiteral("cannot write %1: %2").arg(_path, _file.errorString()),
                ZIP_ER_TMPOPEN, errno);
}

zip_int64_t ArchiveOutput::write(const void *data, zip_uint64_t length)
{
    _pending.append(static_cast<const char *>(data), qsizetype(length));
    _position += qint64(length);
    // With 1,047,000 bytes pending, a write of 4,096 makes 1,051,096, past the 1,048,576 of
    // chunkSize, so all of it is flushed.
    if (_pending.size() >= chunkSize && !flush())
        return -1;
    return zip_int64_t(length);
}

bool ArchiveOutput::flush()
{
    qsizetype written = 0;
    // A short write is followed by another, which names the cause when there is one.
    while (written < _pending.size()) {
        const qint64 count = _file.write(_pending.constData() + written, _pending.size() - written);
        // Zero counts as a failure too, or the loop might never end.
        if (count <= 0) {
            fail(QStringLiteral("cannot write %1: %2").arg(_path, _file.errorString()),
                 ZIP_ER_WRITE, errno);
            return false;
        }
        written += qsizetype(count);
    }
    _pending.clear();
    return true;
}

zip_int64_t ArchiveOutput::seek(void *arguments, zip_uint64_t length)
{
    const auto *where = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, arguments, length, &_error);
    // Pending bytes belong at the old offset, and SEEK_END needs them in the file's size, so they
    // go out before the move.
    if (!where || !flush())
        return -1;
    // SEEK_SET takes the offset as it is; from position 500, SEEK_CUR with -100 gives 400.
    qint64 target = where->offset;
    if (where->whence == SEEK_CUR)
        target += _position;
    else if (where->whence == SEEK_END)
        target += _file.size();
    if (target < 0 || !_file.seek(target))
        return fail(QStringLiteral("cannot write %1: %2").arg(_path, _file.errorString()),
                    ZIP_ER_SEEK, errno);
    _position = target;
    return 0;
}

zip_int64_t ArchiveOutput::commit()
{
    if (!flush())
        return -1;
    _file.close();
    if (_file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot write %1: %2").arg(_path, _file.errorString()),
                    ZIP_ER_CLOSE, errno);
    // Replaces a file already at the path in one step.
    std::error_code renamed;
    // QFile::rename would refuse a target that exists. When this fails the temporary name stays
    // set, so discard can still remove the file.
    std::filesystem::rename(std::filesystem::path(_file.fileName().toStdU16String()),
                            std::filesystem::path(_path.toStdU16String()), renamed);
    if (renamed)
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(_path, QString::fromLocal8Bit(renamed.message())),
                    ZIP_ER_RENAME, renamed.value());
    _file.setFileName(QString());
    return 0;
}

void ArchiveOutput::discard()
{
    _pending.clear();
    if (_file.fileName().isEmpty())
        return;
    _file.close();
    _file.remove();
    _file.setFileName(QString());
}
