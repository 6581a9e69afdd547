#pragma once

#include <QCoroTask>
#include <QString>

// Writes the pedigree of the animal with animalId, stored in the database file, to outputFile,
// headed with the animal's stored name. The database must be an existing Kestrova database: no
// file is created and no other file is changed. An existing output file is replaced only once
// the new document is complete. Failures are thrown with a message for the user.
QCoro::Task<> exportPedigree(QString databaseFile, qint64 animalId, QString outputFile);
