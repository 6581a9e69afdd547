#pragma once

#include <QCoroTask>
#include <QString>

class DatabaseHelper;

// Writes the pedigree of the litter of sireId and damId into the pedigrees folder, as the editor
// writes an animal's, headed "Planned litter: SIRE × DAM" with the names as they are stored now.
// The file is no animal's: nothing is stored and no earlier file is replaced. Yields the path.
QCoro::Task<QString> writePlannedLitterPedigree(DatabaseHelper &database, qint64 sireId,
                                                qint64 damId);
