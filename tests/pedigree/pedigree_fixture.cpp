#include "pedigree_fixture.h"

RowMap pedigreeRow(const AnimalRow &animal)
{
    return {{"depth", qint64(animal.depth)},
            {"id", animal.id},
            {"name", animal.name},
            {"sex", animal.sex},
            {"sireId", animal.sireId},
            {"damId", animal.damId},
            {"dateOfBirth", sqlValueOrNull(animal.dateOfBirth)},
            {"photoPath", sqlValueOrNull(animal.photoPath)},
            {"pedigreePath", SqlValue()}};
}

RowMap fieldRow(qint64 animalId, const QString &fieldName, const QString &value,
                bool includeInPedigree)
{
    return {{"animalId", animalId},
            {"fieldName", fieldName},
            {"includeInPedigree", qint64(includeInPedigree ? 1 : 0)},
            {"value", value}};
}

BreederSettings breederSettings(const QString &breederName, std::optional<QString> email,
                                std::optional<QString> phone, std::optional<QString> address,
                                std::optional<QString> website)
{
    return BreederSettings(1, breederName, std::move(email), std::move(phone), std::move(address),
                           std::move(website));
}
