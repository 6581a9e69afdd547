#include "pedigree_fixture.h"

namespace {

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

RowMap pedigreeRow(const AnimalRow &animal)
{
    return RowMap{{"depth", qint64(animal.depth)},
                  {"id", animal.id},
                  {"name", animal.name},
                  {"sex", animal.sex},
                  {"sireId", animal.sireId},
                  {"damId", animal.damId},
                  {"dateOfBirth", nullable(animal.dateOfBirth)},
                  {"photoPath", nullable(animal.photoPath)},
                  {"pedigreePath", QVariant()}};
}

RowMap fieldRow(qint64 animalId, const QString &fieldName, const QString &value,
                bool includeInPedigree)
{
    return RowMap{{"animalId", animalId},
                  {"fieldName", fieldName},
                  {"includeInPedigree", qint64(includeInPedigree ? 1 : 0)},
                  {"value", value}};
}

BreederSettings breederSettings(const QString &breederName, std::optional<QString> email,
                                std::optional<QString> phone, std::optional<QString> address,
                                std::optional<QString> website)
{
    return BreederSettings{1, breederName, email, phone, address, website};
}
