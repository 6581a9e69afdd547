#pragma once

#include "pedigree/pedigree_options.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// Writes the pedigree of the animal with animalId, stored in the database file, to outputFile,
// headed with the animal's stored name. The database must be an existing Kestrova database: no
// file is created and no other file is changed. An existing output file is replaced only once
// the new document is complete. Failures are thrown with a message for the user.
QCoro::Task<> exportPedigree(QString databaseFile, qint64 animalId, QString outputFile,
                             PedigreeOptions options = {});

struct ExportFailure
{
    qint64 animalId = 0;
    QString reason;
};

// Writes the pedigree of each animal into folder (created when missing), named as the editor
// names them, reporting each file written through written. One animal's failure is listed and
// the others are still written; a database that cannot be read at all, or a folder that cannot
// be made, is thrown.
QCoro::Task<QList<ExportFailure>> exportPedigrees(QString databaseFile, QList<qint64> animalIds,
                                                  QString folder, PedigreeOptions options,
                                                  std::function<void(const QString &)> written);
