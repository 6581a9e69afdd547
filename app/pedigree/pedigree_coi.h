#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class DatabaseHelper;
class InbreedingRegister;

// The register's inbreeding figures for printing COIs on pedigrees: the parent links read on
// the database worker, every COI computed off the UI thread. Read once for a batch.
QCoro::Task<std::shared_ptr<const InbreedingRegister>> readInbreeding(DatabaseHelper &database);

// The animal's COI over all known generations; none when it is not known (the animal is on or
// below a loop in the parent links, or not in the register).
std::optional<double> coiOf(const InbreedingRegister &inbreeding, qint64 animalId);

// "COI: 6.25%", or "COI: unknown".
QString coiLine(std::optional<double> coi);
