#pragma once

#include "pedigree/pedigree_options.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class InbreedingRegister;

// Writes the pedigree of animalId, headed `name`, laid out by options, into the pedigrees folder
// and then deletes the file that `previous` names at that moment, unless it is the new one.
// Yields the new file. A failed write leaves no part of the new file behind. A COI to print
// comes from inbreeding, read from the register when none is given.
QCoro::Task<QString> writePedigree(DatabaseHelper &database, qint64 animalId, QString name,
                                   std::function<std::optional<QString>()> previous,
                                   PedigreeOptions options,
                                   std::shared_ptr<const InbreedingRegister> inbreeding = {});
