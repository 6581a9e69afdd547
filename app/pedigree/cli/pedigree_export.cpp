#include "pedigree_export.h"

#include "database_check.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_positions.h"

#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw PedigreeError(QStringLiteral("Cannot write the pedigree to \"%1\": %2")
                                .arg(path, file.errorString()));
    }
}

} // namespace

QCoro::Task<> exportPedigree(QString databaseFile, qint64 animalId, QString outputFile)
{
    checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    co_await checkIsUndamaged(helper, databaseFile);
    const PedigreeData data = co_await assemblePedigree(helper, animalId);
    if (data.rows.isEmpty()) {
        throw PedigreeError(QStringLiteral("There is no animal with id %1 in \"%2\"")
                                .arg(animalId)
                                .arg(databaseFile));
    }
    const QString heading =
        RowReader(pedigreeSubject(data), QStringLiteral("pedigree")).text(QStringLiteral("name"));
    const QByteArray document = co_await renderPedigreeDocument(data, heading);
    writeFile(outputFile, document);
}
