#include "animal_store.h"

#include <QtConcurrent>

#include <algorithm>
#include <unordered_map>

namespace {

// For each position of an ascending order, whether its record compares equal to the one before.
template <typename Equal>
std::vector<bool> tiesWithPrevious(const std::vector<int> &ascending, Equal equal)
{
    std::vector<bool> ties(ascending.size(), false);
    for (size_t at = 1; at < ascending.size(); ++at)
        ties[at] = equal(ascending[at - 1], ascending[at]);
    return ties;
}

// The ascending order turned around, each run of equal records kept in the database's order.
std::vector<int> descendingKeepingTies(const std::vector<int> &ascending,
                                       const std::vector<bool> &ties)
{
    std::vector<int> descending;
    descending.reserve(ascending.size());
    size_t runEnd = ascending.size();
    while (runEnd > 0) {
        size_t runStart = runEnd - 1;
        while (runStart > 0 && ties[runStart])
            --runStart;
        descending.insert(descending.end(), ascending.cbegin() + qsizetype(runStart),
                          ascending.cbegin() + qsizetype(runEnd));
        runEnd = runStart;
    }
    return descending;
}

} // namespace

std::shared_ptr<const AnimalStore> AnimalStore::build(std::vector<Animal> animals)
{
    auto store = std::make_shared<AnimalStore>();
    // The orders by date of birth read only the dates, which listing the records leaves in place:
    // they are worked out on another thread while this one lists the records and sorts the names.
    AnimalStore &built = *store;
    QFuture<void> byBirth = QtConcurrent::run([&built, &animals] { built.sortByBirth(animals); });
    try {
        store->list(animals);
        store->sortByName();
    } catch (...) {
        // The other thread still reads the records.
        byBirth.waitForFinished();
        throw;
    }
    byBirth.waitForFinished();
    return store;
}

void AnimalStore::list(std::vector<Animal> &animals)
{
    _folded = FoldedNames(animals);
    _listed.reserve(animals.size());
    const auto texts =
        std::count_if(animals.cbegin(), animals.cend(),
                      [](const Animal &animal) { return animal.photoPath.has_value(); }) +
        std::count_if(animals.cbegin(), animals.cend(),
                      [](const Animal &animal) { return animal.pedigreePath.has_value(); });
    _texts.reserve(size_t(texts) + 1);
    _texts.emplace_back();
    std::unordered_map<QString, quint32> sexes;
    for (Animal &animal : animals) {
        const quint8 present = (animal.id ? 1 : 0) | (animal.sireId ? 2 : 0) |
                               (animal.damId ? 4 : 0) | (animal.breedId ? 8 : 0);
        Listed listed{std::move(animal.name),
                      animal.dateOfBirth,
                      animal.id.value_or(0),
                      animal.sireId.value_or(0),
                      animal.damId.value_or(0),
                      animal.breedId.value_or(0),
                      keepText(std::move(animal.photoPath)),
                      keepText(std::move(animal.pedigreePath)),
                      0,
                      present};
        const auto [known, added] = sexes.try_emplace(animal.sex, quint32(_sexes.size()));
        if (added)
            _sexes.push_back(animal.sex);
        listed.sex = known->second;
        _listed.push_back(std::move(listed));
    }
}

void AnimalStore::sortByName()
{
    // Names compare by their UTF-16 code units after lower-casing, so digits and spaces come
    // before letters and accented letters after z; equal names keep the database's order.
    _byName = _folded.sorted();
    _nameTies = tiesWithPrevious(
        _byName, [this](int first, int second) { return _folded.equal(first, second); });
}

void AnimalStore::sortByBirth(const std::vector<Animal> &animals)
{
    // Local date and time as one number: comparing local times this way needs no time zone.
    constexpr qint64 millisecondsPerDay = 24 * 60 * 60 * 1000;
    const size_t count = animals.size();
    std::vector<std::pair<qint64, int>> births;
    births.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        const QDateTime &born = animals[index].dateOfBirth;
        births.emplace_back(born.date().toJulianDay() * millisecondsPerDay +
                                born.time().msecsSinceStartOfDay(),
                            int(index));
    }
    std::sort(births.begin(), births.end());
    _byBirth.reserve(count);
    for (const auto &birth : births)
        _byBirth.push_back(birth.second);
    std::vector<qint64> bornAt(count);
    for (const auto &[at, index] : births)
        bornAt[size_t(index)] = at;
    _birthTies = tiesWithPrevious(_byBirth, [&bornAt](int first, int second) {
        return bornAt[size_t(first)] == bornAt[size_t(second)];
    });
}

std::vector<int> AnimalStore::ordered(AnimalOrder order) const
{
    const bool byName = order.key == AnimalSortKey::Name;
    const std::vector<int> &ascending = byName ? _byName : _byBirth;
    return order.ascending ? ascending
                           : descendingKeepingTies(ascending, byName ? _nameTies : _birthTies);
}

std::vector<bool> AnimalStore::namesContaining(const QString &foldedText) const
{
    return _folded.containing(foldedText);
}

Animal AnimalStore::animal(int index) const
{
    const Listed &listed = _listed[size_t(index)];
    const auto integer = [&listed](qint64 value, quint8 bit) {
        return (listed.present & bit) ? std::optional(value) : std::nullopt;
    };
    const auto text = [this](quint32 at) {
        return at == 0 ? std::nullopt : std::optional(_texts[at]);
    };
    return Animal(integer(listed.id, 1), listed.name, integer(listed.sireId, 2),
                  integer(listed.damId, 4), _sexes[listed.sex], listed.dateOfBirth,
                  text(listed.photoPath), text(listed.pedigreePath), integer(listed.breedId, 8));
}

std::optional<qint64> AnimalStore::id(int index) const
{
    const Listed &listed = _listed[size_t(index)];
    return (listed.present & 1) ? std::optional(listed.id) : std::nullopt;
}

quint32 AnimalStore::keepText(std::optional<QString> text)
{
    if (!text)
        return 0;
    _texts.push_back(std::move(*text));
    return quint32(_texts.size() - 1);
}
