/*
 * Looks through a loaded register and returns its problems as one sorted list. checkRegister
 * awaits the read and hands the data to a pool thread, where findRegisterProblems builds one
 * AnimalIndex that the checks share without changing it. File look-ups, parent loops and
 * duplicates run as side jobs, each filling a list of its own, while parents and custom values are
 * checked in the calling function. The lists are then joined and sortFindings settles the order.
 * Inside the checks an animal is mostly its position in the records, so the records must not
 * change while they run.
 */
#include "register_check.h"

#include "register_check/folded_name.h"

#include "database/checked_register.h"
#include "database/database_helper.h"
#include "database/off_thread.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <QCoroFuture>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// No position is negative, so -1 is free to mean an id without a record and, in checkDuplicates,
// an entry already put in a group.
constexpr int noAnimal = -1;

// The animals by id, and what each finding says of them.
class AnimalIndex
{
public:
    // Lies outside the day numbers of valid dates, so it can't be mistaken for a real birthday.
    static constexpr qint64 noDay = std::numeric_limits<qint64>::min();

    explicit AnimalIndex(const std::vector<Animal> &animals) : m_animals(animals)
    {
        m_byId.reserve(animals.size());
        m_days.reserve(animals.size());
        for (size_t at = 0; at < animals.size(); ++at) {
            // emplace keeps the first position if an id occurs twice. A record without an id can't
            // be looked up, but it still gets a day below, so that m_days stays in step with the
            // records.
            if (animals[at].id)
                m_byId.emplace(*animals[at].id, int(at));
            // Taken once: a local date and time works out its day anew on every call.
            const QDate born = animals[at].dateOfBirth.date();
            m_days.push_back(born.isValid() ? born.toJulianDay() : noDay);
        }
    }

    int indexOf(std::optional<qint64> id) const
    {
        if (!id)
            return noAnimal;
        const auto found = m_byId.find(*id);
        return found == m_byId.end() ? noAnimal : found->second;
    }

    // The day of birth as a Julian day, or noDay.
    qint64 dayOf(int index) const { return m_days[size_t(index)]; }

    FindingAnimal named(int index) const
    {
        // The position is not checked: callers must rule out noAnimal first. The result holds its
        // own values, with 0 for an absent id and a null date for an unknown birthday.
        const Animal &animal = m_animals[size_t(index)];
        const qint64 day = dayOf(index);
        return {animal.id.value_or(0), animal.name, animal.sex,
                day == noDay ? QDate() : QDate::fromJulianDay(day)};
    }

private:
    // Only a reference, so the vector must outlive the index, and adding or reordering records
    // would make the stored positions wrong.
    const std::vector<Animal> &m_animals;
    std::unordered_map<qint64, int> m_byId;
    std::vector<qint64> m_days;
};

Finding makeFinding(FindingKind kind, std::vector<FindingAnimal> animals,
                    ParentRole parent = ParentRole::Sire)
{
    Finding finding;
    finding.kind = kind;
    finding.animals = std::move(animals);
    finding.parent = parent;
    return finding;
}

bool isRecorded(std::optional<qint64> parentId)
{
    return parentId && *parentId != 0;
}

// The sex codes a parent should have, as one letter: the parents of every animal are looked at,
// and comparing letters costs less than comparing texts.
char sexLetter(const QString &sex)
{
    if (sex == QLatin1StringView("m"))
        return 'm';
    if (sex == QLatin1StringView("f"))
        return 'f';
    // Any other code, such as "u" or a capital "M", matches neither role, so a parent with it is
    // reported whether it stands as sire or as dam.
    return 0;
}

// Follows each animal's sire link and then its dam link. One link can give two findings, a
// birthday that doesn't fit and a wrong sex, but a parent without a record ends the checks of that
// link, as there is nothing to compare.
void checkParents(const CheckedRegister &data, const AnimalIndex &index,
                  std::vector<Finding> &found)
{
    // Ids of the register's rows, asked only when a parent has no record, to tell a row that is
    // there but was not read from one that is not there.
    const std::unordered_set<qint64> rows(data.animalIds.begin(), data.animalIds.end());
    const std::vector<Animal> &animals = data.animals.records;
    std::vector<char> sexes(animals.size());
    std::transform(animals.begin(), animals.end(), sexes.begin(),
                   [](const Animal &animal) { return sexLetter(animal.sex); });
    for (size_t at = 0; at < animals.size(); ++at) {
        const Animal &animal = animals[at];
        for (const ParentRole role : {ParentRole::Sire, ParentRole::Dam}) {
            const std::optional<qint64> parentId =
                role == ParentRole::Sire ? animal.sireId : animal.damId;
            if (!isRecorded(parentId))
                continue;
            const int parent = index.indexOf(parentId);
            if (parent == noAnimal) {
                // A row that could not be read is reported as such, not as a missing parent.
                if (rows.empty() || !rows.contains(*parentId)) {
                    Finding finding =
                        makeFinding(FindingKind::MissingParent, {index.named(int(at))}, role);
                    finding.number = *parentId;
                    found.push_back(std::move(finding));
                }
                continue;
            }
            const qint64 born = index.dayOf(int(at));
            const qint64 parentBorn = index.dayOf(parent);
            // Whole days are compared, so a parent born on the same day counts whatever the times.
            // An animal entered as its own parent meets this too if its birthday is known. With
            // either date unknown nothing is reported.
            if (born != AnimalIndex::noDay && parentBorn != AnimalIndex::noDay &&
                parentBorn >= born) {
                found.push_back(makeFinding(FindingKind::ParentBornLater,
                                            {index.named(int(at)), index.named(parent)}, role));
            }
            if (sexes[size_t(parent)] != (role == ParentRole::Sire ? 'm' : 'f')) {
                found.push_back(makeFinding(FindingKind::ParentSex,
                                            {index.named(int(at)), index.named(parent)}, role));
            }
        }
    }
}

void checkLoops(const std::vector<Animal> &animals, const AnimalIndex &index,
                std::vector<Finding> &found)
{
    std::vector<ParentLink> links;
    links.reserve(animals.size());
    for (const Animal &animal : animals) {
        // A record without an id can be no one's parent, so it can't be part of a loop. For the
        // others an absent parent goes in as 0.
        if (animal.id)
            links.push_back({*animal.id, animal.sireId.value_or(0), animal.damId.value_or(0),
                             animal.sex, QString()});
    }
    for (const ParentLoop &loop : findParentLoops(PedigreeGraph(links)).loops) {
        // Started at its lowest id, so the same loop always reads alike.
        std::vector<qint64> cycle = loop.cycle;
        // Rotating keeps the neighbours, which carry the parent relation; sorting would break it.
        // The cycle 7, 3, 9 becomes 3, 9, 7.
        std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
        std::vector<FindingAnimal> named;
        for (const qint64 id : cycle)
            named.push_back(index.named(index.indexOf(id)));
        found.push_back(makeFinding(FindingKind::Loop, std::move(named)));
    }
}

// Sorts small keys so that animals with the same birthday and name hash become neighbours, then
// splits each such run by the folded names themselves. Three animals alike give one finding with
// three animals, not three pairs.
void checkDuplicates(const std::vector<Animal> &animals, const AnimalIndex &index,
                     std::vector<Finding> &found)
{
    struct Key
    {
        // The defaulted comparison takes the members in the order they are declared. Day and hash
        // must stay ahead of the position, or the runs searched for below would be torn apart.
        qint64 day;
        size_t nameHash;
        int at;
        auto operator<=>(const Key &) const = default;
    };
    std::vector<QString> folded(animals.size());
    std::vector<Key> keys;
    keys.reserve(animals.size());
    for (size_t at = 0; at < animals.size(); ++at) {
        folded[at] = foldedName(animals[at].name);
        // Animals without a birthday share noDay, so two of them with the same name are grouped as
        // well.
        keys.push_back({index.dayOf(int(at)), qHash(folded[at]), int(at)});
    }
    // Integers compare faster than names; equal hashes are then told apart by the names.
    std::sort(keys.begin(), keys.end());
    std::vector<int> alike;
    for (size_t first = 0; first < keys.size();) {
        size_t end = first + 1;
        while (end < keys.size() && keys[end].day == keys[first].day &&
               keys[end].nameHash == keys[first].nameHash)
            ++end;
        // Each entry not yet taken leads a group and collects the later entries with its name. If
        // Bella, Rosa and Bella shared a hash, the first Bella would take the third entry, and
        // Rosa would be left alone and dropped. Runs of one are skipped at once.
        for (size_t lead = first; end - first > 1 && lead < end; ++lead) {
            const int leader = keys[lead].at;
            if (leader == noAnimal)
                continue;
            alike.assign(1, leader);
            for (size_t other = lead + 1; other < end; ++other) {
                if (keys[other].at != noAnimal &&
                    folded[size_t(keys[other].at)] == folded[size_t(leader)]) {
                    alike.push_back(keys[other].at);
                    // Marks the entry as taken so that it neither leads nor joins another group.
                    // Its day and hash stay as they are.
                    keys[other].at = noAnimal;
                }
            }
            if (alike.size() < 2)
                continue;
            Finding finding = makeFinding(FindingKind::Duplicate, {});
            for (const int at : alike)
                finding.animals.push_back(index.named(at));
            // The group was collected by position, which need not follow the ids. Sorting also
            // makes the animal with the lowest id the one the finding is about.
            std::sort(finding.animals.begin(), finding.animals.end(),
                      [](const FindingAnimal &a, const FindingAnimal &b) { return a.id < b.id; });
            found.push_back(std::move(finding));
        }
        first = end;
    }
}

bool isFile(const QString &path)
{
    // With an error code a failed look-up gives false instead of throwing, so a path that can't be
    // examined counts as missing, as a folder does.
    std::error_code failure;
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdU16String()), failure);
}

void checkFiles(const std::vector<Animal> &animals, const AnimalIndex &index,
                std::vector<Finding> &found)
{
    struct Named
    {
        int at;
        FileRole role;
        // Points into the animal's record, which must stay in place until the findings are made.
        const QString *path;
        bool present = false;
    };
    // Complete before the first look-up starts: the jobs refer to this vector, and growing it
    // would move the entries under them.
    std::vector<Named> files;
    for (size_t at = 0; at < animals.size(); ++at) {
        const Animal &animal = animals[at];
        if (animal.photoPath && !animal.photoPath->isEmpty())
            files.push_back({int(at), FileRole::Photo, &*animal.photoPath});
        if (animal.pedigreePath && !animal.pedigreePath->isEmpty())
            files.push_back({int(at), FileRole::Pedigree, &*animal.pedigreePath});
    }
    // The look-ups wait on the disk; side by side they wait together.
    {
        const size_t parts = size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
        // Rounded up so that no file is left over: 10 files in 4 parts give 3 per part, in slices
        // of 3, 3, 3 and 1. Without files the step is 0, but then the loop doesn't run at all.
        const size_t perPart = (files.size() + parts - 1) / parts;
        // A deque leaves the jobs it holds where they are when another is added at the end.
        std::deque<SideJob<void>> lookUps;
        for (size_t first = 0; first < files.size(); first += perPart) {
            const size_t end = std::min(files.size(), first + perPart);
            lookUps.emplace_back([&files, first, end] {
                // The slices don't overlap, so each job writes only its own entries and no lock is
                // needed.
                for (size_t at = first; at < end; ++at)
                    files[at].present = isFile(*files[at].path);
            });
        }
        for (SideJob<void> &lookUp : lookUps)
            lookUp.take();
    }
    for (const Named &file : files) {
        if (file.present)
            continue;
        Finding finding = makeFinding(FindingKind::MissingFile, {index.named(file.at)});
        finding.file = file.role;
        finding.path = *file.path;
        found.push_back(std::move(finding));
    }
}

void checkValues(const CheckedRegister &data, const AnimalIndex &index, std::vector<Finding> &found)
{
    QHash<qint64, QString> breeds;
    for (const CheckedRegister::Breed &breed : data.breeds)
        breeds.insert(breed.id, breed.name);
    // Points at the fields in data instead of copying them; an id without a field gives a null
    // pointer below.
    QHash<qint64, const CheckedRegister::Field *> fields;
    for (const CheckedRegister::Field &field : data.fields)
        fields.insert(field.id, &field);

    for (const CheckedRegister::Value &value : data.values) {
        const int at = index.indexOf(value.animalId);
        // A value of an animal that is gone names no one the breeder could open.
        if (at == noAnimal)
            continue;
        const Animal &animal = data.animals.records[size_t(at)];
        Finding finding = makeFinding(FindingKind::StrayValue, {index.named(at)});
        finding.number = value.customFieldId;
        const CheckedRegister::Field *field = fields.value(value.customFieldId);
        if (field) {
            // Two absent breeds compare equal, so a field without a breed fits an animal without
            // one. A field of breed 3 on an animal of breed 5 is reported.
            if (field->breedId == animal.breedId)
                continue;
            finding.fieldExists = true;
            finding.fieldName = field->name;
            finding.fieldBreedId = field->breedId.value_or(0);
            finding.fieldBreed = breeds.value(finding.fieldBreedId);
            finding.animalBreedId = animal.breedId.value_or(0);
            finding.animalBreed = breeds.value(finding.animalBreedId);
        }
        found.push_back(std::move(finding));
    }
}

// Within a kind, by the name of the animal each finding is about, then by its id. The names are
// folded once and the findings moved once: a large register may hold many findings.
void sortFindings(std::vector<Finding> &findings)
{
    std::vector<QString> names(findings.size());
    for (size_t at = 0; at < findings.size(); ++at) {
        if (!findings[at].animals.empty())
            names[at] = findings[at].animals.front().name.toCaseFolded();
    }
    std::vector<size_t> order(findings.size());
    // Positions are sorted in place of the findings, which would be costlier to move about. The
    // sort is stable, so an animal whose parents are both missing keeps its sire's finding before
    // its dam's.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Finding &first = findings[a];
        const Finding &second = findings[b];
        if (first.kind != second.kind)
            return first.kind < second.kind;
        // Findings without an animal come first within their kind. Two of them compare equal,
        // which keeps the order consistent and front() from being called on an empty list.
        if (first.animals.empty() || second.animals.empty())
            return first.animals.size() < second.animals.size();
        const int byName = names[a].compare(names[b]);
        return byName != 0 ? byName < 0 : first.animals.front().id < second.animals.front().id;
    });
    std::vector<Finding> sorted;
    sorted.reserve(findings.size());
    for (const size_t at : order)
        sorted.push_back(std::move(findings[at]));
    findings = std::move(sorted);
}

} // namespace

RegisterFindings findRegisterProblems(const CheckedRegister &data)
{
    const std::vector<Animal> &animals = data.animals.records;
    const AnimalIndex index(animals);
    using Check =
        void (*)(const std::vector<Animal> &, const AnimalIndex &, std::vector<Finding> &);
    // The checks share nothing they change, so the slower ones run beside the others.
    // They refer to this frame, and have ended before it goes.
    const auto beside = [&animals, &index](Check check) {
        return [&animals, &index, check] {
            std::vector<Finding> found;
            check(animals, index, found);
            return found;
        };
    };
    // Started before this function does its own share, so that the jobs overlap with it.
    SideJob<std::vector<Finding>> files(beside(&checkFiles));
    SideJob<std::vector<Finding>> loops(beside(&checkLoops));
    SideJob<std::vector<Finding>> duplicates(beside(&checkDuplicates));

    RegisterFindings result;
    std::vector<Finding> &found = result.findings;
    checkParents(data, index, found);
    checkValues(data, index, found);
    if (data.animals.unreadable > 0) {
        // One finding stands for all the unreadable rows: it carries their number and the first
        // error, and names no animal.
        Finding finding = makeFinding(FindingKind::Unreadable, {});
        finding.number = data.animals.unreadable;
        finding.problem = data.animals.firstError.value_or(QString());
        found.push_back(std::move(finding));
    }
    for (SideJob<std::vector<Finding>> *other : {&files, &loops, &duplicates}) {
        // Each kind of finding comes from a single source, so the sorted result doesn't depend on
        // which job ends first.
        std::vector<Finding> more = other->take();
        found.insert(found.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    }
    sortFindings(found);
    return result;
}

QCoro::Task<RegisterFindings> checkRegister(DatabaseHelper &database)
{
    auto reading = database.checkedRegister();
    // Shared ownership lets the lambda below keep the register without copying its records.
    auto data = std::make_shared<const CheckedRegister>(co_await std::move(reading));
    // The register is let go on the pool's thread, where freeing its records holds up no one.
    auto looking = offThread([data = std::move(data)]() mutable {
        RegisterFindings found = findRegisterProblems(*data);
        // The findings hold their own names, dates and paths, so they outlast the records freed
        // here.
        data.reset();
        return found;
    });
    co_return co_await std::move(looking);
}
