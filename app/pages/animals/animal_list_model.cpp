#include "animal_list_model.h"

#include "database/models/sex_label.h"

#include <algorithm>

AnimalListModel::AnimalListModel(QObject *parent) : QAbstractListModel(parent)
{}

void AnimalListModel::setAnimals(const QList<Animal> &animals)
{
    _loadedAnimals.clear();
    _loadedAnimals.reserve(animals.size());
    for (const Animal &animal : animals)
        _loadedAnimals.append({animal, animal.name.toLower()});
    _filterAnimals();
}

void AnimalListModel::setSearchText(const QString &text)
{
    _searchText = text;
    _filterAnimals();
}

void AnimalListModel::setOrder(AnimalOrder order)
{
    _order = order;
    beginResetModel();
    _sortAnimals();
    endResetModel();
}

const Animal &AnimalListModel::animalAt(int row) const
{
    return _shownAnimals.at(row).animal;
}

int AnimalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_shownAnimals.size());
}

QVariant AnimalListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Animal &animal = _shownAnimals.at(index.row()).animal;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return animal.name;
    case SubtitleRole:
        return sexLabel(animal.sex) + QStringLiteral(", ") +
               animal.dateOfBirth.toString(QStringLiteral("MM-dd-yyyy"));
    case PhotoPathRole:
        return animal.photoPath.value_or(QString());
    default:
        return {};
    }
}

// The search text is lower-cased but not trimmed, so a leading space finds only names with a
// space before the rest of the text.
void AnimalListModel::_filterAnimals()
{
    beginResetModel();
    const QString needle = _searchText.toLower();
    if (needle.isEmpty()) {
        _shownAnimals = _loadedAnimals;
    } else {
        _shownAnimals.clear();
        std::copy_if(_loadedAnimals.cbegin(), _loadedAnimals.cend(),
                     std::back_inserter(_shownAnimals), [&needle](const ListedAnimal &listed) {
                         return listed.foldedName.contains(needle, Qt::CaseSensitive);
                     });
    }
    _sortAnimals();
    endResetModel();
}

// Names compare by their UTF-16 code units after lower-casing, so digits and spaces come before
// letters and accented letters after z.
void AnimalListModel::_sortAnimals()
{
    const auto before = [this](const ListedAnimal &first, const ListedAnimal &second) {
        if (_order.key == AnimalSortKey::Name)
            return first.foldedName < second.foldedName;
        return first.animal.dateOfBirth < second.animal.dateOfBirth;
    };
    if (_order.ascending) {
        std::stable_sort(_shownAnimals.begin(), _shownAnimals.end(), before);
    } else {
        std::stable_sort(_shownAnimals.begin(), _shownAnimals.end(),
                         [&before](const ListedAnimal &first, const ListedAnimal &second) {
                             return before(second, first);
                         });
    }
}
