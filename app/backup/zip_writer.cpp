/*
 * Builds a ZIP archive in two phases. The constructor opens a libzip archive over the output's
 * source, and the add methods only register one source for each entry. close() then lets libzip
 * pull the content: it calls back into each FileSource, which copies blocks from the shared
 * FileFeeder or hands out generated bytes, so entries have to be consumed in the order they were
 * added. Errors raised in those callbacks cannot be thrown through libzip, so they are kept as
 * text and thrown once zip_close has returned.
 */
#include "backup/zip_writer.h"

#include "backup/archive_output.h"
#include "backup/backup_error.h"
#include "backup/progress_meter.h"
#include "backup/file_feeder.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstring>

// A libzip source over one file, whose blocks and SHA-256 come from a feeder that reads the
// files on another thread, or over bytes generated when libzip comes to them.
struct ZipWriter::FileSource
{
    QString name;
    QString path;
    qint64 size = 0;
    std::function<QByteArray()> generate;
    ProgressMeter *meter = nullptr;
    // Set once the whole entry has been read.
    QString sha256;

    // Points to a local of close() and is set only while zip_close runs; feedIndex is this file's
    // position in that feeder's list and stays -1 for generated entries.
    FileFeeder *feeder = nullptr;
    qsizetype feedIndex = -1;
    // The block being copied out; blockTaken counts the bytes of it already handed to libzip,
    // since one block may serve several reads.
    FileFeeder::Block block;
    qsizetype blockTaken = 0;
    QBuffer generated;
    bool opened = false;
    qint64 read = 0;
    zip_error_t error;
    QString failure;

    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }

    // libzip's error carries only codes, so the readable reason is kept beside it for close() to
    // throw. The -1 tells libzip to ask for the code with ZIP_SOURCE_ERROR.
    zip_int64_t fail(const QString &reason, int code, int systemError = 0)
    {
        failure = reason;
        zip_error_set(&error, code, systemError);
        return -1;
    }

    zip_int64_t open()
    {
        // The feeder reads each file once, in the order of the entries.
        if (opened)
            return fail(QStringLiteral("%1 was asked for twice").arg(name), ZIP_ER_INTERNAL);
        opened = true;
        read = 0;
        if (!generate)
            return 0;
        // Running generate here rather than in addGenerated is what lets it call digestOf for
        // earlier files. The size was promised to libzip before the bytes existed, so one byte
        // more or less is an error.
        generated.setData(generate());
        if (generated.size() != size)
            return fail(QStringLiteral("%1 did not come out at its planned size").arg(name),
                        ZIP_ER_INCONS);
        generated.open(QIODevice::ReadOnly);
        return 0;
    }

    // The next bytes of a generated entry.
    zip_int64_t readGenerated(void *data, zip_uint64_t length)
    {
        const qint64 count = generated.read(static_cast<char *>(data), qint64(length));
        read += count;
        return count;
    }

    zip_int64_t readInto(void *data, zip_uint64_t length)
    {
        if (generate)
            return readGenerated(data, length);
        // A new block is fetched only when the current one is used up and was not the file's last.
        // After the last block nothing is left to copy, so the call returns 0, which libzip takes
        // as the end of the entry.
        if (blockTaken == block.size && !block.endOfFile) {
            block = feeder->next();
            blockTaken = 0;
            // Blocks carry the index of their file; a mismatch means libzip and the feeder are at
            // different entries, and copying on would store one file's bytes under another's name.
            if (block.file != feedIndex)
                return fail(QStringLiteral("%1 was read out of turn").arg(name), ZIP_ER_INTERNAL);
            if (!block.failure.isEmpty())
                return fail(block.failure, ZIP_ER_READ);
        }
        const qint64 count = std::min<qint64>(qint64(length), block.size - blockTaken);
        std::memcpy(data, block.data + blockTaken, size_t(count));
        blockTaken += qsizetype(count);
        read += count;
        // With size 10, one final block of 10 and reads of 8, the first call gives 8 bytes and the
        // second gives 2 and ends the file with read at 10. A file that grew trips read > size,
        // one that shrank trips the check at its end.
        const bool ended = block.endOfFile && blockTaken == block.size;
        if (read > size || (ended && read != size)) {
            return fail(QStringLiteral("%1 changed while it was being backed up").arg(path),
                        ZIP_ER_INCONS);
        }
        if (ended)
            sha256 = block.sha256;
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
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            // Answered from the planned size, without running generate or touching the feeder, so
            // it does not depend on the entry having been opened.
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
            // Seeking is not offered, so libzip has to read each source from front to back. The -1
            // ends the argument list.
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

ZipWriter::ZipWriter(const QString &path)
    : _path(path), _output(std::make_unique<ArchiveOutput>(path))
{
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t *source = _output->source(&error)) {
        _archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        // libzip takes over the source only when opening succeeds; after a failure it still
        // belongs to the caller.
        if (!_archive)
            zip_source_free(source);
    }
    // The text has to be copied before zip_error_fini, which releases the memory it may point to.
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!_archive)
        throw BackupError(QStringLiteral("cannot write %1: %2").arg(path, reason));
}

ZipWriter::~ZipWriter()
{
    // Still set when close() was not called or failed. Discarding releases the sources, which call
    // back into _files, so it must happen here, before the members are destroyed.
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
    // libzip keeps this raw pointer. The object lives on the heap, so it stays valid when the
    // unique_ptr moves into _files and when that vector grows.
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
    // The result is empty for an unknown name, for a generated entry and for a file that has not
    // been read to its end.
    for (const auto &file : _files) {
        if (file->name == name)
            return file->sha256;
    }
    return {};
}

void ZipWriter::addData(const QString &name, const QByteArray &data)
{
    // The buffer source does not copy or free the bytes (last argument 0), so _data has to hold
    // them until the archive is closed or discarded.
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
        // A source that was not added still belongs to the caller; once added, libzip frees it.
        zip_source_free(source);
        throw BackupError(
            QStringLiteral("cannot add %1 to %2: %3").arg(name, _path, archiveError(_archive)));
    }
    zip_set_file_compression(_archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
}

void ZipWriter::close()
{
    // Only real files go to the feeder: for a photo, a generated manifest and another photo the
    // indexes are 0, -1 and 1.
    std::vector<FileFeeder::File> feed;
    for (const auto &file : _files) {
        if (!file->generate) {
            file->feedIndex = qsizetype(feed.size());
            feed.push_back({file->path, file->size});
        }
    }
    // Stopped and joined before the sources go, whichever way close() ends.
    FileFeeder feeder(std::move(feed));
    for (const auto &file : _files)
        file->feeder = &feeder;
    const int closed = zip_close(_archive);
    for (const auto &file : _files)
        file->feeder = nullptr;
    if (closed == 0) {
        // A successful zip_close has freed the archive, so the destructor must not discard it.
        // After a failure it stays set for the destructor.
        _archive = nullptr;
        return;
    }
    // The most specific cause comes first: a source's own message, then the output's, then
    // libzip's general text.
    for (const auto &file : _files) {
        if (!file->failure.isEmpty())
            throw BackupError(file->failure);
    }
    if (!_output->failure().isEmpty())
        throw BackupError(_output->failure());
    throw BackupError(QStringLiteral("cannot write %1: %2").arg(_path, archiveError(_archive)));
}
