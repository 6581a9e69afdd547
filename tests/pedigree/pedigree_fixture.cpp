/*
 * Turns plain test values into the row maps and settings that a PedigreeData is filled with, keyed
 * by the column names the code under test looks up.
 */
#include "pedigree_fixture.h"

RowMap pedigreeRow(const AnimalRow &animal)
{
    // Parent ids go in as they are, so a parent left out is stored as 0, not as null. The
    // pedigreePath is a default SqlValue, since AnimalRow has no member for it.
    return {{QStringLiteral("depth"), qint64(animal.depth)},
            {QStringLiteral("id"), animal.id},
            {QStringLiteral("name"), animal.name},
            {QStringLiteral("sex"), animal.sex},
            {QStringLiteral("sireId"), animal.sireId},
            {QStringLiteral("damId"), animal.damId},
            {QStringLiteral("dateOfBirth"), sqlValueOrNull(animal.dateOfBirth)},
            {QStringLiteral("photoPath"), sqlValueOrNull(animal.photoPath)},
            {QStringLiteral("pedigreePath"), SqlValue()}};
}

RowMap fieldRow(qint64 animalId, const QString &fieldName, const QString &value,
                bool includeInPedigree)
{
    // The flag is stored as the integer 1 or 0, not as a bool.
    return {{QStringLiteral("animalId"), animalId},
            {QStringLiteral("fieldName"), fieldName},
            {QStringLiteral("includeInPedigree"), qint64(includeInPedigree ? 1 : 0)},
            {QStringLiteral("value"), value}};
}

BreederSettings breederSettings(const QString &breederName, std::optional<QString> email,
                                std::optional<QString> phone, std::optional<QString> address,
                                std::optional<QString> website)
{
    return BreederSettings(1, breederName, std::move(email), std::move(phone), std::move(address),
                           std::move(website));
}
