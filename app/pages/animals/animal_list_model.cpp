#include "animal_list_model.h"

#include "database/models/sex_label.h"
#include "pages/animals/animal_store.h"

#include <algorithm>

AnimalListModel::AnimalListModel(QObject *parent) : QAbstractListModel(parent)
{}

AnimalListModel::~AnimalListModel() = default;

void AnimalListModel::setStore(std::shared_ptr<const AnimalStore> store)
{
    _shownFilter.reset();
    _filterAnimals(std::move(store));
}

int AnimalListModel::loadedCount() const
{
    return _store ? _store->size() : 0;
}

void AnimalListModel::setSearchText(const QString &text)
{
    _searchText = text;
    _filterAnimals(_store);
}

// The same animals as before, in the new order.
void AnimalListModel::setOrder(AnimalOrder order)
{
    _order = order;
    beginResetModel();
    if (_store) {
        std::vector<bool> isShown(size_t(_store->size()), false);
        for (int index : _shown)
            isShown[size_t(index)] = true;
        std::vector<int> reordered;
        reordered.reserve(_shown.size());
        for (int index : _store->ordered(_order)) {
            if (isShown[size_t(index)])
                reordered.push_back(index);
        }
        _shown = std::move(reordered);
    }
    endResetModel();
}

Animal AnimalListModel::animalAt(int row) const
{
    return _store->animal(_shown.at(size_t(row)));
}

int AnimalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant AnimalListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int animal = _shown[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return _store->name(animal);
    // A screen reader reads the row's one text: all that the row shows.
    case Qt::AccessibleTextRole:
        return _store->name(animal) + QStringLiteral(", ") + sexLabel(_store->sex(animal)) +
               QStringLiteral(", born ") +
               _store->dateOfBirth(animal).toString(QStringLiteral("MM-dd-yyyy"));
    case SubtitleRole:
        return sexLabel(_store->sex(animal)) + QStringLiteral(", ") +
               _store->dateOfBirth(animal).toString(QStringLiteral("MM-dd-yyyy"));
    case PhotoPathRole:
        return _store->photoPath(animal);
    default:
        return {};
    }
}

// The search text is lower-cased but not trimmed, so a leading space finds only names with a
// space before the rest of the text.
void AnimalListModel::_filterAnimals(std::shared_ptr<const AnimalStore> store)
{
    if (!store)
        return;
    const QString filter = _searchText.toLower();
    if (filter.isEmpty()) {
        std::vector<int> all = store->ordered(_order);
        replaceShown(std::move(store), std::move(all));
        _shownFilter = filter;
        return;
    }
    // A name that contains the new text contains the previous text too, when the new text
    // contains it; _shownFilter is only kept while _shown comes from this store.
    const bool narrows = _shownFilter && filter.contains(*_shownFilter);
    const std::vector<int> ordered = narrows ? std::vector<int>() : store->ordered(_order);
    const std::vector<int> &candidates = narrows ? _shown : ordered;
    const std::vector<bool> contains = store->namesContaining(filter);
    std::vector<int> shown;
    for (int index : candidates) {
        if (contains[size_t(index)])
            shown.push_back(index);
    }
    replaceShown(std::move(store), std::move(shown));
    _shownFilter = filter;
}

void AnimalListModel::replaceShown(std::shared_ptr<const AnimalStore> store, std::vector<int> shown)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        const std::optional<qint64> id = _store->id(_shown[size_t(index.row())]);
        const auto same = [&](int candidate) {
            return store.get() == _store.get() ? candidate == _shown[size_t(index.row())]
                                               : store->id(candidate) == id;
        };
        const auto found = std::find_if(shown.cbegin(), shown.cend(), same);
        after.append(found == shown.cend() ? QModelIndex()
                                           : createIndex(int(found - shown.cbegin()), 0));
    }
    _store = std::move(store);
    _shown = std::move(shown);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
