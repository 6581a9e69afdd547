/*
 * Keeps the list's rows as positions in a shared, unchanging store, and turns a new store, search
 * text or order into a new vector of such positions. Stores and searches go through
 * _filterAnimals() to replaceShown(), which carries persistent indexes over; an order change
 * rearranges the shown positions inside a model reset. Coefficients are read from the column into
 * a cache tied to one store, which has to be dropped whenever the store or the figures change.
 */
#include "animal_list_model.h"

#include "database/models/sex_label.h"
#include "l10n/inbreeding_texts.h"
#include "pages/animals/coi_column.h"
#include "register_list/animal_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

AnimalListModel::AnimalListModel(QObject *parent) : QAbstractListModel(parent)
{}

AnimalListModel::~AnimalListModel() = default;

void AnimalListModel::setStore(std::shared_ptr<const AnimalStore> store)
{
    // The previous filter describes positions in the old store, so the new one must be searched in
    // full rather than narrowed. With a null store the rows stay as they are.
    _shownFilter.reset();
    // A new store may lie where a freed one lay.
    m_coiStore = nullptr;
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
        // Marks the shown animals, then walks the store's full order and keeps the marked ones:
        // with 4 and 1 shown and the order 1, 2, 4, the rows become 1, 4. This avoids a search
        // through the shown rows for each animal.
        std::vector<bool> isShown(size_t(_store->size()), false);
        for (int index : _shown)
            isShown[size_t(index)] = true;
        std::vector<int> reordered;
        reordered.reserve(_shown.size());
        for (int index : ordered(*_store)) {
            if (isShown[size_t(index)])
                reordered.push_back(index);
        }
        _shown = std::move(reordered);
    }
    endResetModel();
}

void AnimalListModel::setCoiColumn(const CoiColumn *column)
{
    m_coiColumn = column;
    coiChanged();
}

void AnimalListModel::coiChanged()
{
    // Dropped before anything else, since both the sort and the redraw below would otherwise read
    // the old figures.
    m_coiStore = nullptr;
    if (_order.key == AnimalSortKey::Coi) {
        setOrder(_order);
    } else if (!_shown.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {CoiRole});
    }
}

// The store knows the orders of its own columns; the coefficients come from the column, with
// the animals in name order where they tie.
std::vector<int> AnimalListModel::ordered(const AnimalStore &store) const
{
    if (_order.key != AnimalSortKey::Coi)
        return store.ordered(_order);
    // The tie order is by ascending name in both directions, because the stable sort below keeps
    // it for equal coefficients.
    std::vector<int> byName = store.ordered({AnimalSortKey::Name, true});
    if (!m_coiColumn)
        return byName;
    const std::vector<float> &coi = coiOf(store);
    // Sorted as one key beside each animal, ascending: an animal without a coefficient last.
    const bool highestFirst = !_order.ascending;
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(byName.size());
    for (int index : byName) {
        const double value = coi[size_t(index)];
        keyed.emplace_back(std::isnan(value) ? std::numeric_limits<double>::infinity()
                                             : (highestFirst ? -value : value),
                           index);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    for (size_t position = 0; position < keyed.size(); ++position)
        byName[position] = keyed[position].second;
    return byName;
}

const std::vector<float> &AnimalListModel::coiOf(const AnimalStore &store) const
{
    // The address alone identifies the store the cache belongs to. The store may be one that is
    // not yet _store, as the order is worked out before the rows are replaced.
    if (m_coiStore != &store) {
        m_storeCoi.assign(size_t(store.size()), std::numeric_limits<float>::quiet_NaN());
        if (m_coiColumn) {
            for (int index = 0; index < store.size(); ++index) {
                const std::optional<qint64> id = store.id(index);
                // An animal without an id cannot be looked up and keeps the NaN, as does one the
                // column has no figure for.
                if (const std::optional<double> coi = id ? m_coiColumn->coi(*id) : std::nullopt)
                    m_storeCoi[size_t(index)] = float(*coi);
            }
        }
        m_coiStore = &store;
    }
    return m_storeCoi;
}

Animal AnimalListModel::animalAt(int row) const
{
    // The row must be one that is shown; at() throws for others.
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
    case CoiRole: {
        // An empty text means that nothing has been computed yet, and the row delegate then leaves
        // no room for it; a dash means that this animal has no coefficient.
        if (!m_coiColumn || !m_coiColumn->isComputed())
            return QString();
        const float coi = coiOf(*_store)[size_t(animal)];
        return InbreedingTexts::current().coiInList.arg(std::isnan(coi) ? QStringLiteral("–")
                                                                        : percentText(coi));
    }
    default:
        return {};
    }
}

// The search text is not trimmed, so a leading space finds only names with a space before the
// rest of the text.
void AnimalListModel::_filterAnimals(std::shared_ptr<const AnimalStore> store)
{
    if (!store)
        return;
    NameSearch search(_searchText);
    if (search.text.isEmpty()) {
        // Worked out in a statement of its own, because the store is moved from in the call that
        // follows.
        std::vector<int> all = ordered(*store);
        replaceShown(std::move(store), std::move(all));
        _shownFilter = std::move(search);
        return;
    }
    // _shownFilter is only kept while _shown comes from this store.
    const bool narrows = _shownFilter && search.narrows(*_shownFilter);
    const std::vector<int> inOrder = narrows ? std::vector<int>() : ordered(*store);
    const std::vector<int> &candidates = narrows ? _shown : inOrder;
    const std::vector<bool> found = store->namesFoundBy(search);
    std::vector<int> shown;
    for (int index : candidates) {
        if (found[size_t(index)])
            shown.push_back(index);
    }
    replaceShown(std::move(store), std::move(shown));
    _shownFilter = std::move(search);
}

void AnimalListModel::replaceShown(std::shared_ptr<const AnimalStore> store, std::vector<int> shown)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, as views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        // Looks the animal up in the old store and rows, so _store and _shown may only be replaced
        // after this loop. Positions mean the same animal only within one store; across stores the
        // id has to match.
        const std::optional<qint64> id = _store->id(_shown[size_t(index.row())]);
        const auto same = [&](int candidate) {
            return store.get() == _store.get() ? candidate == _shown[size_t(index.row())]
                                               : store->id(candidate) == id;
        };
        const auto found = std::find_if(shown.cbegin(), shown.cend(), same);
        // An animal that is no longer shown gets an invalid index, which makes its persistent
        // index invalid too.
        after.append(found == shown.cend() ? QModelIndex()
                                           : createIndex(int(found - shown.cbegin()), 0));
    }
    _store = std::move(store);
    _shown = std::move(shown);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
