/*
 * Hashes a whole file block by block and counts the bytes in the same pass, so digest and size
 * describe the same reading.
 */
#include "backup/sha256.h"

#include "backup/backup_error.h"

#include <QFile>

FileDigest digestOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    Sha256 hash;
    thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            throw BackupError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        // Zero means the end of the file; an empty file gets the digest of no bytes and size 0.
        if (read == 0)
            break;
        hash.add(buffer.constData(), read);
        size += read;
    }
    return {hash.hexDigest(), size};
}
