#pragma once

#include "database/models/animal.h"
#include "pages/animals/animal_order.h"

#include <QString>

#include <memory>
#include <vector>

// One load of the animal list: the records in the database's order and what filtering and
// sorting need of them, worked out once per load rather than on every keystroke: each name
// lower-cased, and the positions of the records in each of the four orders. Never changed once
// built, so it may be built on another thread and shared.
class AnimalStore final
{
public:
    // Heavy for a large register: build it off the UI thread.
    static std::shared_ptr<const AnimalStore> build(std::vector<Animal> animals);

    int size() const { return int(_animals.size()); }
    const Animal &animal(int index) const { return _animals[size_t(index)]; }
    // The name lower-cased.
    QStringView foldedName(int index) const;
    // For each record in the database's order, whether its lower-cased name contains
    // `foldedText`.
    std::vector<bool> namesContaining(const QString &foldedText) const;
    // Every record's index in that order. Records that compare equal keep the database's
    // order in either direction.
    const std::vector<int> &ordered(AnimalOrder order) const;

private:
    std::vector<Animal> _animals;
    // Every name lower-cased, one after another, each ended by a NUL: one search runs through
    // all of them at once rather than one call per name. _nameStarts has one entry more than
    // there are records.
    QString _foldedNames;
    std::vector<qsizetype> _nameStarts;
    std::vector<int> _byName;
    std::vector<int> _byNameDescending;
    std::vector<int> _byBirth;
    std::vector<int> _byBirthDescending;
};
