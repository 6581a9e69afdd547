/*
 * Declares builders for pedigree test data. AnimalRow's defaults let a test name just the members
 * it cares about.
 */
#pragma once

#include "pedigree/pedigree_data.h"

#include <QString>

#include <optional>

// Rows as the pedigree queries return them, for building PedigreeData by hand.
struct AnimalRow
{
    // Designated initialisers must follow the order of these members, so moving one can break
    // calls to pedigreeRow.
    qint64 id = 0;
    QString name;
    QString sex = QStringLiteral("m");
    qint64 sireId = 0;
    qint64 damId = 0;
    // Set by default, so a card is dated unless a test clears it; generations_test.cpp searches
    // for this date as printed.
    std::optional<QString> dateOfBirth = QStringLiteral("2021-03-07T00:00:00.000");
    std::optional<QString> photoPath = std::nullopt;
    int depth = 1;
};

RowMap pedigreeRow(const AnimalRow &animal);
RowMap fieldRow(qint64 animalId, const QString &fieldName, const QString &value,
                bool includeInPedigree = true);
BreederSettings breederSettings(const QString &breederName, std::optional<QString> email,
                                std::optional<QString> phone, std::optional<QString> address,
                                std::optional<QString> website);
