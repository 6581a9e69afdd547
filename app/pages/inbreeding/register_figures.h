#pragma once

#include "inbreeding/inbreeding_register.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>

class DatabaseHelper;

// The register's inbreeding figures as the window shows them: the computation over every
// animal's parent links, and the names to show beside the ids it answers with.
struct RegisterFigures
{
    InbreedingRegister figures;
    QHash<qint64, QString> names;

    // The name of the animal with this id; an empty text when no row has it.
    QString nameOf(qint64 id) const { return names.value(id); }
    // Why no coefficient can be given for an animal on or below the loop at this index of
    // figures.loops(): "Cannot be computed: NAME is its own ancestor", naming the animal itself
    // when it is on the loop.
    QString loopNote(int loop, std::optional<qint64> animalOnLoop = std::nullopt) const;
};

// Reads every animal's parents on the database worker and computes the figures on the thread
// pool, so a large register never stalls the window. Throws the database's error.
QCoro::Task<std::shared_ptr<const RegisterFigures>> loadRegisterFigures(DatabaseHelper &database);
