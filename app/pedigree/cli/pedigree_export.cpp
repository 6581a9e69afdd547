#include "pedigree_export.h"

#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_file.h"
#include "pedigree/pedigree_positions.h"

#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Opening a file as a database brings it to the application's schema, creating tables in it
// if need be; so before opening, the file's header must show an SQLite database of this
// application's schema version (user_version, 4 bytes big-endian at offset 60).
void checkIsKestrovaDatabase(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        throw PedigreeError(QStringLiteral("\"%1\" is a folder, not a database").arg(path));
    }
    if (!info.isFile()) {
        throw PedigreeError(QStringLiteral("The database \"%1\" does not exist").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PedigreeError(
            QStringLiteral("Cannot read the database \"%1\": %2").arg(path, file.errorString()));
    }
    const QByteArray header = file.read(64);
    static constexpr char magic[] = "SQLite format 3";
    if (header.size() < 64 || !header.startsWith(QByteArray(magic, sizeof magic)) ||
        qFromBigEndian<qint32>(header.constData() + 60) != DatabaseHelper::schemaVersion) {
        throw PedigreeError(QStringLiteral("\"%1\" is not a Kestrova database").arg(path));
    }
}

} // namespace

QCoro::Task<> exportPedigree(QString databaseFile, qint64 animalId, QString outputFile)
{
    checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    const PedigreeData data = co_await assemblePedigree(helper, animalId);
    if (data.rows.isEmpty()) {
        throw PedigreeError(QStringLiteral("There is no animal with id %1 in \"%2\"")
                                .arg(animalId)
                                .arg(databaseFile));
    }
    const QString heading =
        RowReader(pedigreeSubject(data), QStringLiteral("pedigree")).text(QStringLiteral("name"));
    const QByteArray document = co_await renderPedigreeDocument(data, heading);
    writePedigreeFile(outputFile, document);
}
