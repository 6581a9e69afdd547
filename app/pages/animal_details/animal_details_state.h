#pragma once

#include "database/models/animal.h"
#include "database/models/breed.h"
#include "database/models/custom_field.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>

// What the animal editor holds of the animal while it is open: the form's values, saved or
// not, and what the editor has loaded for them. The pieces of the editor (parents, breed
// details, photo, pedigree) read and change these members; the page redraws after a change.
struct AnimalDetailsState
{
    // Starts a new animal: nothing chosen, no parents (0), no id until the first insert.
    AnimalDetailsState() = default;
    // Starts with the values of a stored animal.
    explicit AnimalDetailsState(const Animal &animal);

    // The record of the current values, saved or not: what "Save Animal" and the pedigree's
    // row update write. Its id is _animalId.
    Animal animal() const;

    std::optional<qint64> _animalId;
    QString _name;
    // "u", "m" or "f"; none until the user chooses.
    std::optional<QString> _sex;
    std::optional<QDate> _dateOfBirth;
    qint64 _sireId = 0;
    qint64 _damId = 0;
    std::optional<QString> _photoPath;
    std::optional<QString> _pedigreePath;
    std::optional<qint64> _breedId;

    // Every breed, by name in code-unit order, for the breed drop-down.
    QList<Breed> _breeds;
    // The custom fields of _breedId in display order, and the value being edited for each,
    // by field id, in its stored form (empty for none).
    QList<CustomField> _customFields;
    std::map<qint64, QString> _customFieldControllers;

    QString _sireSearchController;
    QString _damSearchController;
    QList<Animal> _sireResults;
    QList<Animal> _damResults;
};
