/*
 * Two gates to pass before a pedigree is made from a database file. The first looks only at the
 * file's raw header bytes, without SQLite; the second works through an opened database, so it has
 * to come after the first. Both refuse by throwing PedigreeError.
 */
#include "database_check.h"

#include "pedigree/pedigree_error.h"

#include "database/damage_check.h"
#include "database/database_helper.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

void checkIsKestrovaDatabase(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        throw PedigreeError(QStringLiteral("\"%1\" is a folder, not a database").arg(path));
    }
    if (!info.exists()) {
        throw PedigreeError(QStringLiteral("The database \"%1\" does not exist").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PedigreeError(
            QStringLiteral("Cannot read the database \"%1\": %2").arg(path, file.errorString()));
    }
    // The header: the magic text, and user_version as 4 bytes big-endian at offset 60.
    const QByteArray header = file.read(64);
    // sizeof counts the terminating zero, so 16 bytes are compared: the 15 characters and the zero
    // byte that ends SQLite's magic text.
    static constexpr char magic[] = "SQLite format 3";
    // Shorter files, empty ones included, stop here, which keeps the read of bytes 60 to 63 below
    // within the header.
    if (header.size() < 64 || !header.startsWith(QByteArray(magic, sizeof magic))) {
        throw PedigreeError(QStringLiteral("\"%1\" is not a Kestrova database").arg(path));
    }
    const qint32 version = qFromBigEndian<qint32>(header.constData() + 60);
    if (version > DatabaseHelper::schemaVersion) {
        throw PedigreeError(QStringLiteral("\"%1\" was made by a newer version of Kestrova "
                                           "(schema version %2); this version reads version %3")
                                .arg(path)
                                .arg(version)
                                .arg(DatabaseHelper::schemaVersion));
    }
    // Higher versions have already thrown, so a mismatch here is a lower number.
    if (version != DatabaseHelper::schemaVersion) {
        throw PedigreeError(QStringLiteral("\"%1\" is not a Kestrova database").arg(path));
    }
}

// The path is taken by value so that it outlives the suspensions; helper is a reference and must
// outlive the task.
QCoro::Task<> checkIsUndamaged(DatabaseHelper &helper, QString path)
{
    const Database database = co_await helper.db();
    const std::optional<QString> findings = co_await findDamage(database);
    if (findings) {
        throw PedigreeError(QStringLiteral("The database \"%1\" is damaged; restore it from a "
                                           "backup. What SQLite found: %2")
                                .arg(path, *findings));
    }
}
