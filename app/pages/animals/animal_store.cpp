#include "animal_store.h"

#include <QtConcurrent>

#include <algorithm>
#include <numeric>
#include <unordered_map>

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

// Appends `name` lower-cased. Most names are ASCII, copied at once and lower-cased in place;
// the rest go through QString's full case mapping, which may change a name's length.
void appendFolded(QString &folded, const QString &name)
{
    const bool ascii =
        std::all_of(name.cbegin(), name.cend(), [](QChar unit) { return unit.unicode() < 0x80; });
    if (!ascii) {
        folded.append(name.toLower());
        return;
    }
    const qsizetype start = folded.size();
    folded.append(name);
    for (QChar *unit = folded.data() + start, *end = folded.data() + folded.size(); unit != end;
         ++unit) {
        if (unit->unicode() >= u'A' && unit->unicode() <= u'Z')
            *unit = QChar(char16_t(unit->unicode() + (u'a' - u'A')));
    }
}

// The code unit at `depth`, or -1 past the end, which sorts a name before its extensions.
int unitAt(QStringView name, qsizetype depth)
{
    return depth < name.size() ? name[depth].unicode() : -1;
}

using Indexes = std::vector<int>::iterator;

// Sorts records whose names agree in their first `depth` code units: three-way partitions on
// one code unit at a time (multikey quicksort). Registers hold many names with a long common
// beginning ("Bella of Ashford 12"), which a sort comparing whole names reads again and again.
void sortNames(Indexes first, Indexes last, qsizetype depth, const AnimalStore &store)
{
    const auto name = [&store](int index) {
        return store.foldedName(index);
    };
    while (last - first > 1) {
        if (last - first <= 16) {
            std::sort(first, last, [&](int a, int b) {
                const int order = name(a)
                                      .sliced(std::min(depth, name(a).size()))
                                      .compare(name(b).sliced(std::min(depth, name(b).size())));
                return order != 0 ? order < 0 : a < b;
            });
            return;
        }
        const int pivot = unitAt(name(first[(last - first) / 2]), depth);
        Indexes below = first;
        Indexes above = last;
        for (Indexes at = first; at < above;) {
            const int unit = unitAt(name(*at), depth);
            if (unit < pivot)
                std::iter_swap(below++, at++);
            else if (unit > pivot)
                std::iter_swap(at, --above);
            else
                ++at;
        }
        sortNames(first, below, depth, store);
        sortNames(above, last, depth, store);
        if (pivot < 0) {
            // Names that are equal in full.
            std::sort(below, above);
            return;
        }
        first = below;
        last = above;
        ++depth;
    }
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
    qsizetype nameUnits = 0;
    for (const Animal &animal : animals)
        nameUnits += animal.name.size() + 1;
    _foldedNames.reserve(nameUnits);
    _nameStarts.reserve(animals.size() + 1);
    _listed.reserve(animals.size());
    _texts.emplace_back();
    std::unordered_map<QString, quint32> sexes;
    for (Animal &animal : animals) {
        _nameStarts.push_back(quint32(_foldedNames.size()));
        appendFolded(_foldedNames, animal.name);
        _foldedNames.append(QChar(u'\0'));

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
    _nameStarts.push_back(quint32(_foldedNames.size()));
}

void AnimalStore::sortByName()
{
    // Names compare by their UTF-16 code units after lower-casing, so digits and spaces come
    // before letters and accented letters after z; equal names keep the database's order.
    _byName.resize(_listed.size());
    std::iota(_byName.begin(), _byName.end(), 0);
    sortNames(_byName.begin(), _byName.end(), 0, *this);
    _byNameDescending = descendingKeepingTies(
        _byName, [this](int first, int second) { return foldedName(first) == foldedName(second); });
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
    _byBirthDescending = descendingKeepingTies(_byBirth, [&bornAt](int first, int second) {
        return bornAt[size_t(first)] == bornAt[size_t(second)];
    });
}

const std::vector<int> &AnimalStore::ordered(AnimalOrder order) const
{
    if (order.key == AnimalSortKey::Name)
        return order.ascending ? _byName : _byNameDescending;
    return order.ascending ? _byBirth : _byBirthDescending;
}

std::vector<bool> AnimalStore::namesContaining(const QString &foldedText) const
{
    std::vector<bool> contains(_listed.size(), false);
    if (foldedText.contains(QChar(u'\0'))) {
        // Such a text could match across the end of one name into the next.
        for (int index = 0; index < size(); ++index)
            contains[size_t(index)] = foldedName(index).contains(foldedText);
        return contains;
    }
    // Each place where the text's first character stands is found by a vectorised scan and
    // compared there; a general substring search would walk every code unit one by one.
    const QStringView all(_foldedNames);
    const QChar first = foldedText.front();
    qsizetype from = 0;
    while ((from = all.indexOf(first, from)) >= 0) {
        if (!all.sliced(from).startsWith(foldedText)) {
            ++from;
            continue;
        }
        const auto next = std::upper_bound(_nameStarts.cbegin(), _nameStarts.cend(), from);
        contains[size_t(next - _nameStarts.cbegin() - 1)] = true;
        from = *next;
    }
    return contains;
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
