#pragma once

#include "register_check/register_finding.h"

#include <QCoroTask>

class DatabaseHelper;
struct CheckedRegister;

// Looks through a whole register for what would print a wrong pedigree or lose track of an
// animal: parents born on or after their offspring, sires not male and dams not female, animals
// among their own ancestors, parent ids no row has (0 is no parent, not a missing one), likely
// duplicates, photos and pedigrees whose file is gone, and custom values of a deleted field or of
// another breed's field. Within a kind, findings come by the name of the animal they are about.
RegisterFindings findRegisterProblems(const CheckedRegister &data);

// Reads the register on the database worker and looks through it on the thread pool, so neither
// holds up the thread that awaits it. Database failures arrive as DatabaseError.
QCoro::Task<RegisterFindings> checkRegister(DatabaseHelper &database);
