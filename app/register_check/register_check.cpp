#include "register_check.h"

#include "register_check/folded_name.h"

#include "database/checked_register.h"
#include "database/database_helper.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int noAnimal = -1;

// The animals by id, and what each finding says of them.
class AnimalIndex
{
public:
    explicit AnimalIndex(const std::vector<Animal> &animals) : m_animals(animals)
    {
        m_byId.reserve(animals.size());
        for (size_t at = 0; at < animals.size(); ++at) {
            if (animals[at].id)
                m_byId.emplace(*animals[at].id, int(at));
        }
    }

    int indexOf(std::optional<qint64> id) const
    {
        if (!id)
            return noAnimal;
        const auto found = m_byId.find(*id);
        return found == m_byId.end() ? noAnimal : found->second;
    }

    FindingAnimal named(int index) const
    {
        const Animal &animal = m_animals[size_t(index)];
        return {animal.id.value_or(0), animal.name, animal.sex, animal.dateOfBirth.date()};
    }

private:
    const std::vector<Animal> &m_animals;
    std::unordered_map<qint64, int> m_byId;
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

void checkParents(const CheckedRegister &data, const AnimalIndex &index,
                  std::vector<Finding> &found)
{
    const std::unordered_set<qint64> rows(data.animalIds.begin(), data.animalIds.end());
    const std::vector<Animal> &animals = data.animals.records;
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
                if (!rows.contains(*parentId)) {
                    Finding finding =
                        makeFinding(FindingKind::MissingParent, {index.named(int(at))}, role);
                    finding.number = *parentId;
                    found.push_back(std::move(finding));
                }
                continue;
            }
            const Animal &recorded = animals[size_t(parent)];
            const QDate born = animal.dateOfBirth.date();
            const QDate parentBorn = recorded.dateOfBirth.date();
            if (born.isValid() && parentBorn.isValid() && parentBorn >= born) {
                found.push_back(makeFinding(FindingKind::ParentBornLater,
                                            {index.named(int(at)), index.named(parent)}, role));
            }
            const QLatin1StringView expected =
                role == ParentRole::Sire ? QLatin1StringView("m") : QLatin1StringView("f");
            if (recorded.sex != expected) {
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
        if (animal.id)
            links.push_back({*animal.id, animal.sireId.value_or(0), animal.damId.value_or(0),
                             animal.sex, QString()});
    }
    for (const ParentLoop &loop : findParentLoops(PedigreeGraph(links)).loops) {
        // Started at its lowest id, so the same loop always reads alike.
        std::vector<qint64> cycle = loop.cycle;
        std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
        std::vector<FindingAnimal> named;
        for (const qint64 id : cycle)
            named.push_back(index.named(index.indexOf(id)));
        found.push_back(makeFinding(FindingKind::Loop, std::move(named)));
    }
}

void checkDuplicates(const std::vector<Animal> &animals, const AnimalIndex &index,
                     std::vector<Finding> &found)
{
    struct Key
    {
        qint64 day;
        QString name;
        int at;
    };
    std::vector<Key> keys;
    keys.reserve(animals.size());
    for (size_t at = 0; at < animals.size(); ++at) {
        const QDate born = animals[at].dateOfBirth.date();
        keys.push_back({born.isValid() ? born.toJulianDay() : std::numeric_limits<qint64>::min(),
                        foldedName(animals[at].name), int(at)});
    }
    // By day first: most animals differ there, which is cheaper to compare than their names.
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.day != b.day)
            return a.day < b.day;
        const int names = a.name.compare(b.name);
        return names != 0 ? names < 0 : a.at < b.at;
    });
    for (size_t first = 0; first < keys.size();) {
        size_t end = first + 1;
        while (end < keys.size() && keys[end].day == keys[first].day &&
               keys[end].name == keys[first].name)
            ++end;
        if (end - first > 1) {
            Finding finding = makeFinding(FindingKind::Duplicate, {});
            for (size_t at = first; at < end; ++at)
                finding.animals.push_back(index.named(keys[at].at));
            std::sort(finding.animals.begin(), finding.animals.end(),
                      [](const FindingAnimal &a, const FindingAnimal &b) { return a.id < b.id; });
            found.push_back(std::move(finding));
        }
        first = end;
    }
}

void checkFiles(const std::vector<Animal> &animals, const AnimalIndex &index,
                std::vector<Finding> &found)
{
    // Animals often share a path (a photo chosen twice); each file is looked for once, and the
    // look-ups, which wait on the disk, run side by side.
    QHash<QString, bool> exists;
    for (const Animal &animal : animals) {
        for (const std::optional<QString> &path : {animal.photoPath, animal.pedigreePath}) {
            if (path && !path->isEmpty())
                exists.insert(*path, false);
        }
    }
    QStringList paths = exists.keys();
    const QList<bool> present = QtConcurrent::blockingMapped(
        paths, [](const QString &path) { return QFileInfo(path).isFile(); });
    for (qsizetype at = 0; at < paths.size(); ++at)
        exists[paths[at]] = present[at];

    for (size_t at = 0; at < animals.size(); ++at) {
        const Animal &animal = animals[at];
        for (const FileRole role : {FileRole::Photo, FileRole::Pedigree}) {
            const std::optional<QString> &path =
                role == FileRole::Photo ? animal.photoPath : animal.pedigreePath;
            if (!path || path->isEmpty() || exists.value(*path))
                continue;
            Finding finding = makeFinding(FindingKind::MissingFile, {index.named(int(at))});
            finding.file = role;
            finding.path = *path;
            found.push_back(std::move(finding));
        }
    }
}

void checkValues(const CheckedRegister &data, const AnimalIndex &index, std::vector<Finding> &found)
{
    QHash<qint64, QString> breeds;
    for (const CheckedRegister::Breed &breed : data.breeds)
        breeds.insert(breed.id, breed.name);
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

// Within a kind, by the name of the animal each finding is about, then by its id.
void sortFindings(std::vector<Finding> &findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.animals.empty() || b.animals.empty())
            return a.animals.size() < b.animals.size();
        const int names =
            a.animals.front().name.compare(b.animals.front().name, Qt::CaseInsensitive);
        return names != 0 ? names < 0 : a.animals.front().id < b.animals.front().id;
    });
}

} // namespace

RegisterFindings findRegisterProblems(const CheckedRegister &data)
{
    const std::vector<Animal> &animals = data.animals.records;
    const AnimalIndex index(animals);
    RegisterFindings result;
    std::vector<Finding> &found = result.findings;
    checkParents(data, index, found);
    checkLoops(animals, index, found);
    checkDuplicates(animals, index, found);
    checkFiles(animals, index, found);
    checkValues(data, index, found);
    if (data.animals.unreadable > 0) {
        Finding finding = makeFinding(FindingKind::Unreadable, {});
        finding.number = data.animals.unreadable;
        finding.path = data.animals.firstError.value_or(QString());
        found.push_back(std::move(finding));
    }
    sortFindings(found);
    return result;
}

QCoro::Task<RegisterFindings> checkRegister(DatabaseHelper &database)
{
    auto reading = database.checkedRegister();
    auto data = std::make_shared<const CheckedRegister>(co_await std::move(reading));
    QFuture<RegisterFindings> looking =
        QtConcurrent::run([data] { return findRegisterProblems(*data); });
    co_return co_await std::move(looking);
}
