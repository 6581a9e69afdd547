#pragma once

#include "register_list/animal_store.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class DatabaseHelper;

// The register's animals, ready to list, and the rows that could not be read.
struct RegisterList
{
    std::shared_ptr<const AnimalStore> store;
    qsizetype unreadable = 0;
    // What was wrong with the first row left out.
    std::optional<QString> firstError;
};

// Reads every animal of the register on its worker and builds the list's store off the calling
// thread, which resumes with it.
QCoro::Task<RegisterList> loadRegisterList(DatabaseHelper &database);
