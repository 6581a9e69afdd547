#pragma once

#include "pedigree/pedigree_data.h"

#include <QCoroTask>
#include <QString>

class DatabaseHelper;

// Reads the pedigree of a litter not yet born: a subject without an id, named `litterName`,
// whose parents are the sire and the dam, with their ancestors below them as the document draws
// any animal's. The litter's own card is the subject's; it matches no stored row, so no stored
// animal's custom values or photo appear on it. Throws PedigreeError when the sire or the dam is
// no longer in the register, so a pedigree never shows a parent as "Unknown" that was chosen.
// `generations` counts back from the litter, as for any animal's pedigree.
QCoro::Task<PedigreeData> assemblePlannedLitter(DatabaseHelper &helper, qint64 sireId, qint64 damId,
                                                QString litterName, int generations = 3);
