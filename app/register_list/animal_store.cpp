/*
 * Keeps a list of animals in compact form, with its orders by name and by birth worked out in
 * advance. build() first lets list() move the records into the store and then sorts once for each
 * key; list() must come first because sortByName() works on the lower-cased names it prepares. An
 * order is a list of record positions with a flag for each tie, so ordered() can turn it round
 * without comparing records again. animal() puts a full record back together from its entry, the
 * shared sex codes and the common list of texts.
 */
#include "animal_store.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <utility>
#include <unordered_map>

namespace {

// For each position of an ascending order, whether its record compares equal to the one before.
template <typename Equal>
std::vector<bool> tiesWithPrevious(const std::vector<int> &ascending, Equal equal)
{
    // The first position has nothing before it, so its flag stays false and ends the backward
    // search for a run's start.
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
    // Takes whole runs from the back but copies each one forwards. With 4, 1, 3, 2 ascending and 1
    // and 3 equal, the result is 2, 1, 3, 4, where a plain reversal would swap 1 and 3.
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
    // Listing the records takes their names and texts but leaves the dates of birth.
    store->list(animals);
    store->sortByName();
    store->sortByBirth(animals);
    return store;
}

void AnimalStore::list(std::vector<Animal> &animals)
{
    // Must come before the loop below, which moves the names out of the records.
    _lowerCased = FoldedNames(animals, FoldedNames::Form::LowerCased);
    // Names that are all ASCII have no accents to remove, so a second form would add nothing and
    // namesFoundBy() falls back to the lower-cased one.
    if (!_lowerCased.allAscii())
        _folded.emplace(animals, FoldedNames::Form::Folded);
    _listed.reserve(animals.size());
    const auto withText = [&animals](const std::optional<QString> Animal::*text) {
        return std::count_if(animals.cbegin(), animals.cend(),
                             [text](const Animal &animal) { return (animal.*text).has_value(); });
    };
    _texts.reserve(size_t(withText(&Animal::photoPath) + withText(&Animal::pedigreePath)));
    // Maps each sex code to its place in _sexes, so a code is stored once and a record keeps only
    // a small number.
    std::unordered_map<QString, quint8> sexes;
    for (Animal &animal : animals) {
        // The size of _texts is taken before this record adds any, which makes it the position of
        // the record's first text.
        Listed listed{std::move(animal.name),
                      animal.dateOfBirth,
                      animal.id.value_or(0),
                      animal.sireId.value_or(0),
                      animal.damId.value_or(0),
                      animal.breedId.value_or(0),
                      quint32(_texts.size()),
                      0,
                      0};
        // The numbers alone can't tell an absent id from a stored 0; these bits can.
        listed.present = (animal.id ? HasId : 0) | (animal.sireId ? HasSire : 0) |
                         (animal.damId ? HasDam : 0) | (animal.breedId ? HasBreed : 0);
        // Photo, pedigree and own sex code must be added in this order, because text() works out
        // their places from it.
        if (animal.photoPath) {
            listed.present |= HasPhoto;
            _texts.push_back(std::move(*animal.photoPath));
        }
        if (animal.pedigreePath) {
            listed.present |= HasPedigree;
            _texts.push_back(std::move(*animal.pedigreePath));
        }
        if (const auto known = sexes.find(animal.sex); known != sexes.end()) {
            listed.sex = known->second;
        } else if (_sexes.size() <= std::numeric_limits<quint8>::max()) {
            // Places 0 to 255 fit the byte, so 256 different codes can be shared; records with any
            // further code carry it as a text of their own.
            listed.sex = quint8(_sexes.size());
            sexes.emplace(animal.sex, listed.sex);
            _sexes.push_back(animal.sex);
        } else {
            // Only a damaged register holds this many different codes.
            listed.present |= HasOwnSex;
            _texts.push_back(animal.sex);
        }
        _listed.push_back(std::move(listed));
    }
}

void AnimalStore::sortByName()
{
    // Names compare by their UTF-16 code units after lower-casing, so digits and spaces come
    // before letters and accented letters after z; equal names keep the database's order.
    _byName = _lowerCased.sorted();
    _nameTies = tiesWithPrevious(
        _byName, [this](int first, int second) { return _lowerCased.equal(first, second); });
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
        // For example, 03:00 on day 2 becomes 2 * 86,400,000 + 10,800,000 = 183,600,000.
        births.emplace_back(born.date().toJulianDay() * millisecondsPerDay +
                                born.time().msecsSinceStartOfDay(),
                            int(index));
    }
    // Equal times are ordered by the second member, the position, so ties keep the database's
    // order without a stable sort.
    std::sort(births.begin(), births.end());
    _byBirth.reserve(count);
    for (const auto &birth : births)
        _byBirth.push_back(birth.second);
    // births is now in order of time, so the times are put back by record position for the tie
    // test, which is given positions.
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

std::vector<bool> AnimalStore::namesFoundBy(const NameSearch &search) const
{
    const FoldedNames &names = search.withAccents || !_folded ? _lowerCased : *_folded;
    return names.containing(search.text);
}

Animal AnimalStore::animal(int index) const
{
    const Listed &listed = _listed[size_t(index)];
    const auto integer = [&listed](qint64 value, Present bit) {
        return (listed.present & bit) ? std::optional(value) : std::nullopt;
    };
    const auto optionalText = [&](Present bit) {
        return (listed.present & bit) ? std::optional(text(listed, bit)) : std::nullopt;
    };
    return Animal(integer(listed.id, HasId), listed.name, integer(listed.sireId, HasSire),
                  integer(listed.damId, HasDam), sex(index), listed.dateOfBirth,
                  optionalText(HasPhoto), optionalText(HasPedigree),
                  integer(listed.breedId, HasBreed));
}

std::optional<qint64> AnimalStore::id(int index) const
{
    const Listed &listed = _listed[size_t(index)];
    return (listed.present & HasId) ? std::optional(listed.id) : std::nullopt;
}

const QString &AnimalStore::sex(int index) const
{
    const Listed &listed = _listed[size_t(index)];
    // A record with a code of its own has 0 as its place in _sexes, which means nothing, so the
    // bit has to be tested first.
    return (listed.present & HasOwnSex) ? text(listed, HasOwnSex) : _sexes[listed.sex];
}

const QString &AnimalStore::text(const Listed &listed, Present which) const
{
    // Gives the returned reference something lasting to refer to when the record has no such text.
    static const QString none;
    if (!(listed.present & which))
        return none;
    // The texts before this one are those of the kinds with lower bits.
    const int before =
        std::popcount(quint8(listed.present & (HasPhoto | HasPedigree) & (which - 1)));
    // With a photo, a pedigree and an own sex code the offsets are 0, 1 and 2; without the photo
    // the pedigree moves to 0 and the code to 1.
    return _texts[listed.texts + quint32(before)];
}
