#pragma once

#include "pedigree/pedigree_data.h"

#include <QCoroTask>

class DatabaseHelper;

// Reads everything the pedigree of one animal shows, `generations` back, in three reads awaited one
// after another: the animal and its ancestors (getPedigree), the custom field values of every
// animal found (pedigreeFieldValues), and the breeder record. An unknown animal yields no rows; the
// document reports it. A failed read ends assembly with its error.
QCoro::Task<PedigreeData> assemblePedigree(DatabaseHelper &helper, qint64 animalId,
                                           int generations = 3);
