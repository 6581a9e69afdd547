/*
 * Copies a stored animal into the editor's values and puts a record together from them again, with
 * 0 for a parent that is none.
 */
#include "pages/animal_details/animal_details_state.h"

#include <QTime>

AnimalDetailsState::AnimalDetailsState(const Animal &animal)
    : _animalId(animal.id), _name(animal.name), _sex(animal.sex),
      _dateOfBirth(animal.dateOfBirth.isValid() ? std::optional(animal.dateOfBirth.date())
                                                : std::nullopt),
      _sireId(animal.sireId.value_or(0)), _damId(animal.damId.value_or(0)),
      _photoPath(animal.photoPath), _pedigreePath(animal.pedigreePath), _breedId(animal.breedId)
{}

Animal AnimalDetailsState::animal() const
{
    // Only the day is kept: 2021-03-05 14:30 goes back as midnight of that day, and no date as an
    // invalid QDateTime.
    const QDateTime dateOfBirth =
        _dateOfBirth ? QDateTime(*_dateOfBirth, QTime(0, 0)) : QDateTime();
    return Animal(_animalId, _name, _sireId, _damId, _sex.value_or(QString()), dateOfBirth,
                  _photoPath, _pedigreePath, _breedId);
}
