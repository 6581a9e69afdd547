#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class DatabaseHelper;

// Writes the register, or the animals whose names contain nameFilter, to a CSV file at path in
// the separator of the user's locale; the table is made and written off the UI thread. Yields
// how many animals it holds.
QCoro::Task<qsizetype> exportRegisterCsv(DatabaseHelper &database, QString path,
                                         std::optional<QString> nameFilter);
