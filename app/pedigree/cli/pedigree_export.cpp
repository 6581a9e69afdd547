/*
 * Turns stored animals into pedigree files, one at a time or as a batch. Both entry points test
 * the file header, open the database, test it for damage and then render each animal through the
 * same helper coroutine. Writing is the last step for each animal, after its document is complete
 * in memory. The single export lets errors pass to the caller, while the batch collects those of
 * individual animals.
 */
#include "pedigree_export.h"

#include "database_check.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_file.h"
#include "pedigree/pedigree_file_name.h"
#include "pedigree/pedigree_positions.h"

#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// The name heads the document and, in a batch, also forms the file name.
struct Rendered
{
    QString name;
    QByteArray document;
};

// Here databaseFile serves only the error message; the data comes through helper, which must
// outlive the task.
QCoro::Task<Rendered> renderStored(DatabaseHelper &helper, QString databaseFile, qint64 animalId,
                                   PedigreeOptions options)
{
    const PedigreeData data = co_await assemblePedigree(helper, animalId, options.generations);
    // No rows means that the id is unknown, which has to be settled before the subject's name is
    // read below.
    if (data.rows.isEmpty()) {
        throw PedigreeError(QStringLiteral("There is no animal with id %1 in \"%2\"")
                                .arg(animalId)
                                .arg(databaseFile));
    }
    const QString heading = RowReader(pedigreeSubject(data), QLatin1StringView("pedigree"))
                                .text(QStringLiteral("name"));
    // Awaited on a line of its own: GCC 12 mishandles an await inside an aggregate's braces.
    QByteArray document = co_await renderPedigreeDocument(data, heading, options);
    co_return Rendered{heading, std::move(document)};
}

} // namespace

QCoro::Task<> exportPedigree(QString databaseFile, qint64 animalId, QString outputFile,
                             PedigreeOptions options)
{
    checkIsKestrovaDatabase(databaseFile);
    // The helper gets an absolute path, while messages keep the path as the caller gave it.
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    co_await checkIsUndamaged(helper, databaseFile);
    const Rendered rendered = co_await renderStored(helper, databaseFile, animalId, options);
    writePedigreeFile(outputFile, rendered.document);
}

QCoro::Task<QList<ExportFailure>> exportPedigrees(QString databaseFile, QList<qint64> animalIds,
                                                  QString folder, PedigreeOptions options,
                                                  std::function<void(const QString &)> written)
{
    checkIsKestrovaDatabase(databaseFile);
    // mkpath creates missing parent folders too. A file refused by the header test above leaves no
    // new folder behind.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw PedigreeError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    // One check and one helper serve the whole batch; the animals are then handled one after
    // another in the given order.
    co_await checkIsUndamaged(helper, databaseFile);
    QList<ExportFailure> failures;
    for (const qint64 animalId : std::as_const(animalIds)) {
        std::optional<QString> failure;
        // The try covers a single animal, so an unknown id adds one entry to the list and the loop
        // goes on.
        try {
            const Rendered rendered =
                co_await renderStored(helper, databaseFile, animalId, options);
            // The path needs the stored name, which is known only after rendering. cleanPath
            // tidies the folder first: out//pups/ becomes out/pups.
            const QString path = pedigreeFilePath(QDir::cleanPath(folder), rendered.name,
                                                  QDateTime::currentMSecsSinceEpoch());
            writePedigreeFile(path, rendered.document);
            written(path);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure)
            failures.append({animalId, *failure});
    }
    co_return failures;
}
