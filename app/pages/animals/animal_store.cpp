#include "animal_store.h"

#include <algorithm>
#include <numeric>

namespace {

// The ascending order turned around, each run of equal records kept in the database's order.
template <typename Equal>
std::vector<int> descendingKeepingTies(const std::vector<int> &ascending, Equal equal)
{
    std::vector<int> descending;
    descending.reserve(ascending.size());
    auto runEnd = ascending.cend();
    while (runEnd != ascending.cbegin()) {
        auto runStart = runEnd - 1;
        while (runStart != ascending.cbegin() && equal(*(runStart - 1), *runStart))
            --runStart;
        descending.insert(descending.end(), runStart, runEnd);
        runEnd = runStart;
    }
    return descending;
}

} // namespace

std::shared_ptr<const AnimalStore> AnimalStore::build(std::vector<Animal> animals)
{
    auto store = std::make_shared<AnimalStore>();
    store->_animals = std::move(animals);
    const size_t count = store->_animals.size();

    store->_foldedNames.reserve(count);
    // Local date and time as one number: comparing local times this way needs no time zone.
    std::vector<qint64> births;
    births.reserve(count);
    constexpr qint64 millisecondsPerDay = 24 * 60 * 60 * 1000;
    for (const Animal &animal : store->_animals) {
        store->_foldedNames.push_back(animal.name.toLower());
        births.push_back(animal.dateOfBirth.date().toJulianDay() * millisecondsPerDay +
                         animal.dateOfBirth.time().msecsSinceStartOfDay());
    }

    std::vector<int> databaseOrder(count);
    std::iota(databaseOrder.begin(), databaseOrder.end(), 0);
    // Names compare by their UTF-16 code units after lower-casing, so digits and spaces come
    // before letters and accented letters after z.
    const std::vector<QString> &names = store->_foldedNames;
    store->_byName = databaseOrder;
    std::stable_sort(store->_byName.begin(), store->_byName.end(), [&names](int first, int second) {
        return names[size_t(first)] < names[size_t(second)];
    });
    store->_byNameDescending =
        descendingKeepingTies(store->_byName, [&names](int first, int second) {
            return names[size_t(first)] == names[size_t(second)];
        });
    store->_byBirth = std::move(databaseOrder);
    std::stable_sort(store->_byBirth.begin(), store->_byBirth.end(),
                     [&births](int first, int second) {
                         return births[size_t(first)] < births[size_t(second)];
                     });
    store->_byBirthDescending =
        descendingKeepingTies(store->_byBirth, [&births](int first, int second) {
            return births[size_t(first)] == births[size_t(second)];
        });
    return store;
}

const std::vector<int> &AnimalStore::ordered(AnimalOrder order) const
{
    if (order.key == AnimalSortKey::Name)
        return order.ascending ? _byName : _byNameDescending;
    return order.ascending ? _byBirth : _byBirthDescending;
}
