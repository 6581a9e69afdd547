// The inbreeding computation on a closed population: a few dozen founders bred over many
// generations (each generation's sires and dams drawn from the two before it), with some
// outcrossing to animals of unknown parentage.
#include "closed_population.h"

#include "inbreeding/inbreeding_error.h"
#include "inbreeding/inbreeding_register.h"

#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A few dozen founders, generations of 2,500, one litter in 50 by a sire from outside.
const ClosedPopulation breeding{.founders = 40,
                                .bornPerGeneration = 2500,
                                .siresPerGeneration = 50,
                                .damsPerGeneration = 500,
                                .outcrossEvery = 50};

const std::vector<ParentLink> &population(int animals)
{
    static std::map<int, std::vector<ParentLink>> made;
    auto found = made.find(animals);
    if (found == made.end())
        found = made.emplace(animals, breeding.bred(20261217, animals)).first;
    return found->second;
}

// What the allocator has handed out and not taken back: unlike the resident memory, it does not
// depend on whether freed blocks were given back to the system or are reused.
double allocatedMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void wholeRegister(benchmark::State &state)
{
    const std::vector<ParentLink> &links = population(int(state.range(0)));
    double memory = 0;
    double kept = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        const double allocatedBefore = allocatedMegabytes();
        auto inbreeding = std::make_unique<InbreedingRegister>(links);
        memory = std::max(memory, residentMegabytes() - before);
        kept = allocatedMegabytes() - allocatedBefore;
        benchmark::DoNotOptimize(inbreeding->coi(links.back().id));
        state.PauseTiming();
        inbreeding.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = memory;
    state.counters["kept_MB"] = kept;
}

// Parents drawn at random from the whole register before each animal, for four animals in five,
// as the animal list's benchmark makes it: every animal may breed until the end, so the breeders
// alive at once are nearly all of them.
std::vector<ParentLink> openRegister(int animals)
{
    QRandomGenerator random(20261216);
    std::vector<ParentLink> links;
    links.reserve(animals);
    for (qint64 id = 1; id <= animals; ++id) {
        const bool parents = id > 2 && random.bounded(10) < 8;
        const qint64 sire = parents ? random.bounded(1, int(id)) : 0;
        const qint64 dam = parents ? random.bounded(1, int(id)) : 0;
        links.push_back({id, sire, dam, random.bounded(2) ? u"m"_s : u"f"_s, {}});
    }
    return links;
}

void wholeOpenRegister(benchmark::State &state)
{
    const std::vector<ParentLink> links = openRegister(int(state.range(0)));
    double memory = 0;
    double kept = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        const double allocatedBefore = allocatedMegabytes();
        auto inbreeding = std::make_unique<InbreedingRegister>(links);
        memory = std::max(memory, residentMegabytes() - before);
        kept = allocatedMegabytes() - allocatedBefore;
        benchmark::DoNotOptimize(inbreeding->coi(links.back().id));
        state.PauseTiming();
        inbreeding.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = memory;
    state.counters["kept_MB"] = kept;
}

const InbreedingRegister &computed(int animals)
{
    static std::map<int, std::unique_ptr<InbreedingRegister>> made;
    auto found = made.find(animals);
    if (found == made.end())
        found =
            made.emplace(animals, std::make_unique<InbreedingRegister>(population(animals))).first;
    return *found->second;
}

// Two of the youngest breeders' offspring; common ancestors over range(1) generations.
void plannedMating(benchmark::State &state)
{
    const std::vector<ParentLink> &links = population(int(state.range(0)));
    const InbreedingRegister &inbreeding = computed(int(state.range(0)));
    qint64 sire = links[links.size() - 2 * breeding.bornPerGeneration].id;
    while (links[sire - 1].sex != u"m"_s || links[sire - 1].sireId == 0)
        ++sire;
    qint64 dam = sire + 1;
    while (links[dam - 1].sex != u"f"_s || links[dam - 1].sireId == 0)
        ++dam;
    const int generations = int(state.range(1));
    // 0: the common ancestors over all generations, which such a population refuses.
    const std::optional<int> over = generations == 0 ? std::nullopt : std::optional(generations);
    PlannedLitter litter;
    for (auto _ : state) {
        try {
            litter = inbreeding.plannedLitter(sire, dam, std::max(generations, 5), over);
        } catch (const InbreedingError &) {
            state.counters["refused"] = 1;
        }
        benchmark::DoNotOptimize(litter.coi);
    }
    state.counters["common_ancestors"] = double(litter.commonAncestors.size());
    state.counters["coi"] = litter.coi.value_or(-1);
    state.counters["coi_over_generations"] = litter.coiGenerations.value_or(-1);
}

// The kinship alone, over all generations.
void kinship(benchmark::State &state)
{
    const std::vector<ParentLink> &links = population(int(state.range(0)));
    const InbreedingRegister &inbreeding = computed(int(state.range(0)));
    const qint64 sire = links[links.size() - 2 * breeding.bornPerGeneration].id;
    for (auto _ : state)
        benchmark::DoNotOptimize(inbreeding.relationship(sire, sire + 1));
}

// New parents for an animal, and back: with range(1) 0 one of the youngest (no offspring),
// else a dam (range(2) 0) or a sire (1) about range(1) generations back, with all the
// descendants. A sire has many more of them than a dam.
void recomputeAfterChange(benchmark::State &state)
{
    const std::vector<ParentLink> &links = population(int(state.range(0)));
    InbreedingRegister inbreeding(links);
    const std::size_t back = std::size_t(state.range(1)) * breeding.bornPerGeneration;
    std::size_t from = links.size() - std::max<std::size_t>(back, 1);
    while (links[from].damId == 0) // an outcrossed sire
        ++from;
    const qint64 parent = state.range(2) == 0 ? links[from].damId : links[from].sireId;
    const ParentLink &changed = back == 0 ? links[from] : links[parent - 1];
    const ParentLink &other = links[changed.id - 3];
    bool swapped = false;
    for (auto _ : state) {
        swapped = !swapped;
        inbreeding.changeParents(changed.id, swapped ? other.sireId : changed.sireId,
                                 swapped ? other.damId : changed.damId);
    }
    // How many animals each change recomputes: the animal and its descendants.
    std::vector<char> below(links.size() + 1, 0);
    below[changed.id] = 1;
    double descendants = 0;
    for (const ParentLink &link : links) {
        if (link.id > changed.id && (below[link.sireId] || below[link.damId])) {
            below[link.id] = 1;
            ++descendants;
        }
    }
    state.counters["descendants"] = descendants;
}

// What the animal list does after an edit: the register it shows stays as it is, answering,
// while a copy of it takes the change (range(1) as above, a dam).
void copyAfterChange(benchmark::State &state)
{
    const std::vector<ParentLink> &links = population(int(state.range(0)));
    const InbreedingRegister shown(links);
    const std::size_t back = std::size_t(state.range(1)) * breeding.bornPerGeneration;
    std::size_t from = links.size() - std::max<std::size_t>(back, 1);
    while (links[from].damId == 0)
        ++from;
    const ParentLink &changed = back == 0 ? links[from] : links[links[from].damId - 1];
    const ParentLink &other = links[changed.id - 3];
    double kept = 0;
    for (auto _ : state) {
        const double allocatedBefore = allocatedMegabytes();
        auto updated = std::make_unique<InbreedingRegister>(shown);
        updated->changeParents(changed.id, other.sireId, other.damId);
        kept = allocatedMegabytes() - allocatedBefore;
        benchmark::DoNotOptimize(updated->coi(changed.id));
        state.PauseTiming();
        updated.reset();
        state.ResumeTiming();
    }
    state.counters["copy_kept_MB"] = kept;
}

} // namespace

BENCHMARK(wholeRegister)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wholeOpenRegister)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(kinship)->Arg(500'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plannedMating)
    ->Args({500'000, 0})
    ->Args({500'000, 5})
    ->Args({500'000, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(recomputeAfterChange)
    ->Args({500'000, 0, 0})
    ->Args({500'000, 2, 0})
    ->Args({500'000, 5, 0})
    ->Args({500'000, 20, 0})
    ->Args({500'000, 50, 0})
    ->Args({500'000, 20, 1})
    ->Args({500'000, 35, 1})
    ->Args({500'000, 40, 1})
    ->Args({500'000, 80, 1})
    ->Args({500'000, 150, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(copyAfterChange)
    ->Args({500'000, 0})
    ->Args({500'000, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
