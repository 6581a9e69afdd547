#include "pedigree_export.h"

#include "database_check.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_file.h"
#include "pedigree/pedigree_positions.h"

#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include <QFile>
#include <QFileInfo>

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
    const QString heading = RowReader(pedigreeSubject(data), QLatin1StringView("pedigree"))
                                .text(QStringLiteral("name"));
    const QByteArray document = co_await renderPedigreeDocument(data, heading);
    writePedigreeFile(outputFile, document);
}
