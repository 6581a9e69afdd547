/*
 * Reads the entries of a backup's ZIP archive through libzip and reports failures to open, find or
 * unpack as BackupError. Lookups by name go through indexOf, so a missing entry gives the same
 * message everywhere. One read streams an entry to a sink in blocks; the other builds on it to
 * gather a small entry in memory under a limit.
 */
#include "backup/zip_reader.h"

#include "backup/backup_error.h"


#include <zip.h>

#include <memory>

namespace {

QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied into a QString before zip_error_fini
    // releases it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

ZipReader::ZipReader(const QString &path) : _path(path)
{
    int code = 0;
    // libzip takes UTF-8 names everywhere; on Windows it opens them as UTF-16, where the
    // system's 8-bit encoding would lose every letter outside its code page.
    _archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (_archive)
        return;
    switch (code) {
    case ZIP_ER_NOZIP:
        throw BackupError(
            QStringLiteral(
                "%1 is not a Kestrova backup: it is not a ZIP archive, or it is incomplete")
                .arg(path));
    // ZIP_CHECKCONS brings this case about: it has libzip compare the directory with the entries
    // while opening.
    case ZIP_ER_INCONS:
        throw BackupError(QStringLiteral("%1 is damaged: its table of contents does not match "
                                         "its entries")
                              .arg(path));
    default:
        throw BackupError(QStringLiteral("cannot open %1: %2").arg(path, errorText(code)));
    }
}

ZipReader::~ZipReader()
{
    // Closes the archive without writing anything back.
    if (_archive)
        zip_discard(_archive);
}

QStringList ZipReader::entryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(_archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char *name = zip_get_name(_archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        // An entry whose name cannot be had keeps its place as an empty string, so positions in
        // the list match the archive's indexes.
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

qint64 ZipReader::indexOf(const QString &name) const
{
    const zip_int64_t index =
        zip_name_locate(_archive, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        throw BackupError(QStringLiteral("%1 is missing from the backup").arg(name));
    return index;
}

qint64 ZipReader::sizeOf(const QString &name) const
{
    zip_stat_t stat;
    // libzip marks the fields it has filled in; without the size bit, stat.size holds nothing
    // usable.
    if (zip_stat_index(_archive, zip_uint64_t(indexOf(name)), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        throw BackupError(QStringLiteral("the size of %1 in the backup cannot be read").arg(name));
    }
    return qint64(stat.size);
}

QByteArray ZipReader::read(const QString &name, qint64 limit) const
{
    if (sizeOf(name) > limit)
        throw BackupError(QStringLiteral("%1 in the backup is too large").arg(name));
    QByteArray contents;
    read(name, [&](const char *data, qsizetype size) {
        // The size checked above is only what the archive states, so the unpacked bytes are
        // counted too. With a limit of 100 and 60 bytes held, a block of 50 throws before it is
        // appended; exactly 100 bytes pass.
        if (contents.size() + size > limit)
            throw BackupError(QStringLiteral("%1 in the backup is too large").arg(name));
        contents.append(data, size);
    });
    return contents;
}

void ZipReader::read(const QString &name,
                     const std::function<void(const char *, qsizetype)> &sink) const
{
    // The owner closes the entry on every way out, also when the sink throws.
    const std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(_archive, zip_uint64_t(indexOf(name)), 0));
    if (!file) {
        throw BackupError(QStringLiteral("%1 cannot be read from the backup: %2")
                              .arg(name, QString::fromLocal8Bit(zip_strerror(_archive))));
    }
    // One buffer a thread: a fresh mebibyte for each of hundreds of photos costs more in page
    // faults than the copying.
    thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        // libzip compares the checksum at the end of an entry, so damage may show only after the
        // sink has had the bytes. They count as good only once read returns normally.
        if (count < 0) {
            throw BackupError(
                QStringLiteral("%1 in the backup is damaged: %2")
                    .arg(name, QString::fromLocal8Bit(zip_file_strerror(file.get()))));
        }
        if (count == 0)
            return;
        // The next round, or another read on this thread, overwrites the buffer, so the sink must
        // use or copy the bytes before it returns.
        sink(buffer.constData(), qsizetype(count));
    }
}
