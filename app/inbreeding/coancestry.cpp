#include "inbreeding/coancestry.h"

#include "inbreeding/live_kinship.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <thread>
#include <type_traits>

namespace {

constexpr int unknown = -1;
// Sires whose columns share a sweep.
constexpr std::size_t columnsAtOnce = 8;
// What a recomputation costs each way, measured on a closed population of 500,000: a sweep of
// one column about 5 ms and of eight about 12 (for each position below its youngest animal, a
// few nanoseconds and a few more for each column); the breeders' table resumed from a kept
// copy a third of a microsecond for each animal after it, and from the first animal 190–290 ms.
constexpr double sweepNanoseconds = 8;
constexpr double sweepColumnNanoseconds = 2;
constexpr double resumeNanoseconds = 350;
constexpr double wholePassNanoseconds = 450;
// A resumption over this few animals costs about as little as one sweep: no need to weigh it.
constexpr std::size_t alwaysResumeOver = 32'768;

// The columns a sweep of this many sires takes side by side: the last of a batch's
// sweeps takes the narrowest width that holds them.
std::size_t sweepWidth(std::size_t sires)
{
    if (sires <= 2)
        return sires;
    return sires <= 4 ? 4 : columnsAtOnce;
}
// A walk through the ancestors of a sire and a dam tells an ancestor not yet found by its path
// coefficients being 0; they are at least 2 to the minus the number of generations, which a
// double holds without rounding to 0 up to 1,022.
constexpr int deepestForPairWalks = 1000;
// Below these a second thread costs more than it saves: its scratch space is as long as the
// register, and each generation starts it anew.
constexpr int fewestAnimalsToShare = 20'000;
constexpr std::size_t fewestGroupsToShare = 256;
// Sires a thread takes at a time.
constexpr std::size_t groupsAtOnce = 16;

// The generations serve only while a computation groups animals by them; kept afterwards they
// would be a tenth of what a computed register holds.
class GenerationsReleased
{
public:
    explicit GenerationsReleased(std::vector<int> &generations) : m_generations(generations) {}
    ~GenerationsReleased() { m_generations = std::vector<int>(); }
    GenerationsReleased(const GenerationsReleased &) = delete;
    GenerationsReleased &operator=(const GenerationsReleased &) = delete;

private:
    std::vector<int> &m_generations;
};

} // namespace

// What a walk through the ancestors reads of an animal, side by side, as it is read at once:
// the parents' indices, the generations they wait in, and the animal's Mendelian sampling
// variance once computed. An unknown parent is the place past the last animal, which waits in
// a generation of its own past the youngest.
struct Coancestry::Lineage
{
    int sire = 0;
    int dam = 0;
    int sireGeneration = 0;
    int damGeneration = 0;
    double variance = 0.0;
};

// The whole register as the walks through the ancestors compute it, by graph index rather than
// position: a register is mostly stored in the order its animals were born, so the old animals
// that nearly every walk passes lie close together, where the order of positions (founders
// first, then each generation as it is reached) spreads them over the whole register.
struct Coancestry::Walks
{
    std::vector<Lineage> lineages;
    // Longest way to a founder; animals on or below a loop are never reached, as no animal
    // computed descends from one.
    std::vector<int> generations;
    std::vector<double> coi;
    std::vector<int> perGeneration;
    int none = 0;
    int generationCount = 0;
};

// One thread's scratch space as long as the register, kept zero between uses so that a
// computation touches only the ancestors it visits.
struct Coancestry::Workspace
{
    explicit Workspace(Walks &walks)
        : walks(walks), paths(walks.lineages.size() + 1, {0.0, 0.0}),
          seen(walks.lineages.size() + 1, 0), waitingFrom(walks.perGeneration.size() + 2, 0),
          waitingCount(walks.perGeneration.size() + 1, 0),
          damsWaitingCount(walks.perGeneration.size() + 1, 0)
    {
        // Each generation holds every one of its animals at most once, and a slot past them
        // where a walk writes a parent it has found before; the unknown parent's generation
        // holds only that slot.
        const std::vector<int> &perGeneration = walks.perGeneration;
        for (std::size_t generation = 0; generation < perGeneration.size(); ++generation)
            waitingFrom[generation + 1] = waitingFrom[generation] + perGeneration[generation] + 1;
        waitingFrom.back() = waitingFrom[perGeneration.size()] + 1;
        waiting.resize(std::size_t(waitingFrom.back()));
        damsWaiting.resize(waiting.size());
        // Never 0, so that a walk never takes the unknown parent for one it has not found.
        paths[std::size_t(walks.none)] = {1.0, 1.0};
    }

    void wait(int animal, int generation)
    {
        waiting[std::size_t(waitingFrom[generation] + waitingCount[generation]++)] = animal;
    }

    // Shared by the threads; each writes the COI only of the animals it computes.
    Walks &walks;
    // For a sire and its mates: the sire's path coefficients to its ancestors, then those times
    // the ancestors' Mendelian sampling variance; and the sire's column of the relationship
    // matrix for its mates' ancestors. For one sire and one dam: their path coefficients to
    // each ancestor.
    std::vector<std::array<double, 2>> paths;
    std::vector<int> seen;
    int mark = 0;
    std::vector<int> sorted;
    std::vector<int> mates;
    // Ancestors found and not yet visited, by generation (from waitingFrom[g], waitingCount[g]
    // of them): a parent's generation is below its offspring's, so taking them youngest
    // generation first visits every ancestor after all its descendants among them, with no
    // sort.
    std::vector<int> waiting;
    std::vector<int> waitingFrom;
    std::vector<int> waitingCount;
    // The same for the parents a pair's walk finds as a dam: with one count for both kinds of
    // step, each step waited for the count the last one wrote.
    std::vector<int> damsWaiting;
    std::vector<int> damsWaitingCount;
    // Ancestors older than this cannot descend from the sire's ancestors; 0 follows all.
    int oldestGeneration = 0;
};

Coancestry::Coancestry(const PedigreeGraph &graph, const LoopFindings &loops,
                       std::size_t tableBytes, std::vector<int> snapshotDistances)
    : m_tableBytes(tableBytes), m_snapshotDistances(std::move(snapshotDistances))
{
    arrange(graph, loops, 0);
    m_coi.assign(m_sires.size(), 0.0);
    if (!computeByLiveKinship(graph, loops))
        computeByWalks(graph, loops);
}

void Coancestry::computeByWalks(const PedigreeGraph &graph, const LoopFindings &loops)
{
    const int count = graph.size();
    Walks walks;
    walks.none = count;
    walks.generations.assign(std::size_t(count), 0);
    std::vector<int> &generations = walks.generations;
    for (const int index : loops.order) {
        for (const int parent : {graph.sire(index), graph.dam(index)}) {
            if (parent != PedigreeGraph::none)
                generations[index] = std::max(generations[index], generations[parent] + 1);
        }
        walks.generationCount = std::max(walks.generationCount, generations[index]);
    }
    std::vector<std::vector<int>> byGeneration(std::size_t(walks.generationCount) + 1);
    for (const int index : loops.order)
        byGeneration[generations[index]].push_back(index);
    for (const std::vector<int> &generation : byGeneration)
        walks.perGeneration.push_back(int(generation.size()));
    walks.lineages.resize(std::size_t(count));
    const int unknownsGeneration = walks.generationCount + 1;
    for (const int index : loops.order) {
        Lineage &lineage = walks.lineages[index];
        const int sire = graph.sire(index);
        const int dam = graph.dam(index);
        lineage.sire = sire == PedigreeGraph::none ? count : sire;
        lineage.dam = dam == PedigreeGraph::none ? count : dam;
        lineage.sireGeneration =
            sire == PedigreeGraph::none ? unknownsGeneration : generations[sire];
        lineage.damGeneration = dam == PedigreeGraph::none ? unknownsGeneration : generations[dam];
    }
    walks.coi.assign(std::size_t(count), 0.0);

    Workspace workspace(walks);
    // A second thread takes half of each generation's sires where the register is large
    // enough to repay its scratch space; each sire's figures are computed by one thread alone
    // in the same steps, so the result does not depend on which.
    std::optional<Workspace> helper;
    if (count >= fewestAnimalsToShare && std::thread::hardware_concurrency() > 1)
        helper.emplace(walks);
    for (std::vector<int> &generation : byGeneration) {
        computeGeneration(generation, workspace, helper ? &*helper : nullptr);
        // What the animals of later generations need of these.
        for (const int animal : generation) {
            Lineage &lineage = walks.lineages[animal];
            const bool sire = lineage.sire != walks.none;
            const bool dam = lineage.dam != walks.none;
            const double sireCoi = sire ? walks.coi[lineage.sire] : 0.0;
            const double damCoi = dam ? walks.coi[lineage.dam] : 0.0;
            if (sire && dam)
                lineage.variance = 0.5 - 0.25 * (sireCoi + damCoi);
            else if (sire || dam)
                lineage.variance = 0.75 - 0.25 * (sireCoi + damCoi);
            else
                lineage.variance = 1.0;
        }
    }
    for (std::size_t position = 0; position < m_coi.size(); ++position)
        m_coi[position] = walks.coi[loops.order[position]];
}

bool Coancestry::computeByLiveKinship(const PedigreeGraph &graph, const LoopFindings &loops)
{
    std::vector<double> byIndex;
    m_live = LiveKinship::compute(graph, loops, m_tableBytes, byIndex, m_snapshotDistances,
                                  LiveKinship::snapshotBudget(graph.size()));
    if (!m_live)
        return false;
    // Without a table kept, there is nothing to resume from.
    if (m_live->snapshotPositions().empty())
        m_live.reset();
    for (int position = 0; position < static_cast<int>(m_sires.size()); ++position)
        m_coi[position] = byIndex[loops.order[position]];
    return true;
}

std::vector<int> Coancestry::snapshotPositions() const
{
    return m_live ? m_live->snapshotPositions() : std::vector<int>();
}

void Coancestry::arrange(const PedigreeGraph &graph, const LoopFindings &loops, int from)
{
    const auto count = static_cast<int>(loops.order.size());
    if (from == 0)
        m_positionOf.assign(graph.size(), unknown);
    else
        m_positionOf.resize(graph.size(), unknown);
    for (int position = from; position < count; ++position)
        m_positionOf[loops.order[position]] = position;
    m_sires.resize(count);
    m_dams.resize(count);
    for (int position = from; position < count; ++position) {
        const int index = loops.order[position];
        const int sire = graph.sire(index);
        const int dam = graph.dam(index);
        m_sires[position] = sire == PedigreeGraph::none ? unknown : m_positionOf[sire];
        m_dams[position] = dam == PedigreeGraph::none ? unknown : m_positionOf[dam];
    }
}

void Coancestry::computeGenerations()
{
    const auto count = m_sires.size();
    m_generations.resize(count);
    m_generationCount = 0;
    for (std::size_t position = 0; position < count; ++position) {
        int generation = 0;
        if (m_sires[position] != unknown)
            generation = m_generations[m_sires[position]] + 1;
        if (m_dams[position] != unknown)
            generation = std::max(generation, m_generations[m_dams[position]] + 1);
        m_generations[position] = generation;
        m_generationCount = std::max(m_generationCount, generation);
    }
}

double Coancestry::mendelianVariance(int position) const
{
    const int sire = m_sires[position];
    const int dam = m_dams[position];
    if (sire != unknown && dam != unknown)
        return 0.5 - 0.25 * (m_coi[sire] + m_coi[dam]);
    if (sire != unknown)
        return 0.75 - 0.25 * m_coi[sire];
    if (dam != unknown)
        return 0.75 - 0.25 * m_coi[dam];
    return 1.0;
}

void Coancestry::collectAncestors(const std::vector<int> &from, Workspace &workspace) const
{
    const Walks &walks = workspace.walks;
    ++workspace.mark;
    workspace.sorted.clear();
    int youngest = 0;
    for (const int start : from) {
        if (workspace.seen[start] != workspace.mark) {
            workspace.seen[start] = workspace.mark;
            workspace.wait(start, walks.generations[start]);
            youngest = std::max(youngest, walks.generations[start]);
        }
    }
    const auto wait = [&workspace, &walks](int parent, int generation) {
        if (parent != walks.none && workspace.seen[parent] != workspace.mark &&
            generation >= workspace.oldestGeneration) {
            workspace.seen[parent] = workspace.mark;
            workspace.wait(parent, generation);
        }
    };
    for (int generation = youngest; generation >= workspace.oldestGeneration; --generation) {
        // Parents wait in older generations, so this one does not grow while it is visited.
        const int from = workspace.waitingFrom[generation];
        const int to = from + workspace.waitingCount[generation];
        workspace.waitingCount[generation] = 0;
        for (int at = from; at < to; ++at) {
            const int animal = workspace.waiting[std::size_t(at)];
            workspace.sorted.push_back(animal);
            const Lineage &lineage = walks.lineages[animal];
            wait(lineage.sire, lineage.sireGeneration);
            wait(lineage.dam, lineage.damGeneration);
        }
    }
}

void Coancestry::computeGeneration(std::vector<int> &animals, Workspace &workspace,
                                   Workspace *helper) const
{
    const std::vector<Lineage> &lineages = workspace.walks.lineages;
    std::sort(animals.begin(), animals.end(), [&lineages](int a, int b) {
        return std::pair(lineages[a].sire, lineages[a].dam) <
               std::pair(lineages[b].sire, lineages[b].dam);
    });
    // Where each sire's offspring begin, then the end.
    std::vector<std::size_t> groups;
    for (std::size_t at = 0; at < animals.size(); ++at) {
        if (at == 0 || lineages[animals[at]].sire != lineages[animals[at - 1]].sire)
            groups.push_back(at);
    }
    groups.push_back(animals.size());
    const std::size_t groupCount = groups.size() - 1;
    std::atomic<std::size_t> next = 0;
    const auto work = [&](Workspace &on) {
        for (;;) {
            const std::size_t first = next.fetch_add(groupsAtOnce, std::memory_order_relaxed);
            if (first >= groupCount)
                return;
            for (std::size_t group = first; group < std::min(groupCount, first + groupsAtOnce);
                 ++group) {
                computeOffspring(animals.data() + groups[group], animals.data() + groups[group + 1],
                                 on);
            }
        }
    };
    if (helper == nullptr || groupCount < fewestGroupsToShare) {
        work(workspace);
        return;
    }
    std::exception_ptr failed;
    {
        const std::jthread other([&] {
            try {
                work(*helper);
            } catch (...) {
                failed = std::current_exception();
            }
        });
        work(workspace);
    }
    if (failed)
        std::rethrow_exception(failed);
}

void Coancestry::computeOffspring(const int *begin, const int *end, Workspace &workspace) const
{
    const std::vector<Lineage> &lineages = workspace.walks.lineages;
    double *const coi = workspace.walks.coi.data();
    const int none = workspace.walks.none;
    const int sire = lineages[*begin].sire;
    std::vector<int> &dams = workspace.mates;
    dams.clear();
    for (const int *at = begin; at != end; ++at) {
        const int dam = lineages[*at].dam;
        if (dam != none && (dams.empty() || dams.back() != dam))
            dams.push_back(dam);
    }
    if (sire == none || dams.empty()) {
        for (const int *at = begin; at != end; ++at)
            coi[*at] = 0.0;
    } else if (dams.size() == 1 && workspace.walks.generationCount <= deepestForPairWalks) {
        // One mate: a walk through the ancestors of both at once costs about half of a column,
        // which walks the sire's and then the mate's.
        const double litter = offspringCoi(sire, dams.front(), workspace);
        for (const int *at = begin; at != end; ++at)
            coi[*at] = lineages[*at].dam == none ? 0.0 : litter;
    } else {
        const std::vector<int> sireLine = fillColumn(sire, dams, workspace);
        for (const int *at = begin; at != end; ++at) {
            const int dam = lineages[*at].dam;
            coi[*at] = dam == none ? 0.0 : 0.5 * workspace.paths[dam][1];
        }
        clearColumn(sireLine, workspace);
    }
}

double Coancestry::offspringCoi(int sire, int dam, Workspace &workspace) const
{
    // Half the additive relationship of sire and dam, the sum over their common ancestors of
    // both path coefficients times the ancestor's Mendelian sampling variance (A = T D T'),
    // each ancestor visited once, after all its descendants. A path coefficient is never 0 for
    // an ancestor, so a zero pair marks one not yet found. The walk does not branch on what it
    // finds: a parent found before, or unknown, is written past the end of its generation's
    // list, where nothing reads it.
    const Walks &walks = workspace.walks;
    std::vector<std::array<double, 2>> &paths = workspace.paths;
    const Lineage *const lineages = walks.lineages.data();
    const int *const waitingFrom = workspace.waitingFrom.data();
    const std::array<int *, 2> waiting{workspace.waiting.data(), workspace.damsWaiting.data()};
    const std::array<int *, 2> waitingCount{workspace.waitingCount.data(),
                                            workspace.damsWaitingCount.data()};
    const auto start = [&](std::size_t kind, int animal) {
        const int generation = walks.generations[animal];
        waiting[kind][waitingFrom[generation] + waitingCount[kind][generation]++] = animal;
    };
    paths[sire][0] = 1.0;
    start(0, sire);
    if (dam != sire)
        start(1, dam);
    paths[dam][1] = 1.0;
    const auto pass = [&](std::size_t kind, int parent, int generation, double sireShare,
                          double damShare) {
        std::array<double, 2> &parentPath = paths[std::size_t(parent)];
        const bool found = parentPath[0] + parentPath[1] == 0.0;
        waiting[kind][waitingFrom[generation] + waitingCount[kind][generation]] = parent;
        waitingCount[kind][generation] += found ? 1 : 0;
        parentPath[0] += sireShare;
        parentPath[1] += damShare;
    };
    double additive = 0.0;
    for (int generation = std::max(walks.generations[sire], walks.generations[dam]);
         generation >= 0; --generation) {
        for (std::size_t kind = 0; kind < 2; ++kind) {
            const int from = waitingFrom[generation];
            const int to = from + waitingCount[kind][generation];
            waitingCount[kind][generation] = 0;
            for (int at = from; at < to; ++at) {
                const int animal = waiting[kind][at];
                const std::array<double, 2> path = paths[std::size_t(animal)];
                paths[std::size_t(animal)] = {0.0, 0.0};
                const Lineage &lineage = lineages[animal];
                additive += path[0] * path[1] * lineage.variance;
                pass(0, lineage.sire, lineage.sireGeneration, 0.5 * path[0], 0.5 * path[1]);
                pass(1, lineage.dam, lineage.damGeneration, 0.5 * path[0], 0.5 * path[1]);
            }
        }
    }
    return 0.5 * additive;
}

std::vector<int> Coancestry::fillColumn(int sire, const std::vector<int> &mates,
                                        Workspace &workspace) const
{
    // The sire's path coefficients to each of its ancestors (T'e), youngest first, then
    // weighted by the ancestors' Mendelian sampling variance (D T'e).
    const Walks &walks = workspace.walks;
    workspace.oldestGeneration = 0;
    collectAncestors({sire}, workspace);
    std::vector<int> sireLine = workspace.sorted;
    std::vector<std::array<double, 2>> &paths = workspace.paths;
    paths[sire][0] = 1.0;
    for (const int animal : sireLine) {
        const Lineage &lineage = walks.lineages[animal];
        const double share = 0.5 * paths[animal][0];
        if (lineage.sire != walks.none)
            paths[lineage.sire][0] += share;
        if (lineage.dam != walks.none)
            paths[lineage.dam][0] += share;
        paths[animal][0] *= lineage.variance;
    }

    // The sire's column of A (T D T'e) over its mates and their ancestors, oldest first.
    workspace.oldestGeneration = walks.generations[sireLine.back()];
    collectAncestors(mates, workspace);
    for (auto animal = workspace.sorted.rbegin(); animal != workspace.sorted.rend(); ++animal) {
        const Lineage &lineage = walks.lineages[*animal];
        double value = paths[*animal][0];
        if (lineage.sire != walks.none)
            value += 0.5 * paths[lineage.sire][1];
        if (lineage.dam != walks.none)
            value += 0.5 * paths[lineage.dam][1];
        paths[*animal][1] = value;
    }
    return sireLine;
}

void Coancestry::clearColumn(const std::vector<int> &sireLine, Workspace &workspace) const
{
    for (const int animal : workspace.sorted)
        workspace.paths[animal][1] = 0.0;
    for (const int animal : sireLine)
        workspace.paths[animal][0] = 0.0;
}

template <std::size_t width>
std::vector<double> Coancestry::columnsOf(const std::array<int, width> &animals, int upTo) const
{
    const int youngest = *std::max_element(animals.begin(), animals.end());
    std::vector<double> columns((std::size_t(std::max(youngest, upTo)) + 1) * width, 0.0);
    sweepColumns(animals, upTo, columns.data());
    return columns;
}

template <std::size_t width>
int Coancestry::sweepColumns(const std::array<int, width> &animals, int upTo, double *columns) const
{
    // Positions put parents before offspring, so two straight sweeps over the positions below
    // the animals replace the walk and sort of their ancestors: in a closed line nearly every
    // breeder before them is an ancestor, and a sweep through memory in order costs far less per
    // animal. Several columns side by side share one sweep. A path coefficient is never 0 for an
    // ancestor, so a row of zeros marks an animal to pass over.
    const int youngest = *std::max_element(animals.begin(), animals.end());
    for (std::size_t column = 0; column < width; ++column)
        columns[std::size_t(animals[column]) * width + column] = 1.0;
    const auto rowOf = [columns](int at) {
        return columns + std::size_t(at) * width;
    };
    int oldest = youngest;
    for (int at = youngest; at >= 0; --at) {
        double *row = rowOf(at);
        bool reached = false;
        for (std::size_t column = 0; column < width; ++column)
            reached |= row[column] != 0.0;
        if (!reached)
            continue;
        oldest = at;
        for (const int parent : {m_sires[at], m_dams[at]}) {
            if (parent == unknown)
                continue;
            double *parentRow = rowOf(parent);
            for (std::size_t column = 0; column < width; ++column)
                parentRow[column] += 0.5 * row[column];
        }
        const double variance = mendelianVariance(at);
        for (std::size_t column = 0; column < width; ++column)
            row[column] *= variance;
    }
    // Then the columns of A in place. Every animal before the oldest ancestor has 0 there, as
    // none of its own ancestors can be one of the animals'; filling every position on the way
    // costs less than finding the ones asked for.
    for (int at = oldest; at <= upTo; ++at) {
        double *row = rowOf(at);
        for (const int parent : {m_sires[at], m_dams[at]}) {
            if (parent == unknown)
                continue;
            const double *parentRow = rowOf(parent);
            for (std::size_t column = 0; column < width; ++column)
                row[column] += 0.5 * parentRow[column];
        }
    }
    return oldest;
}

double Coancestry::additive(int first, int second) const
{
    const int a = m_positionOf[first];
    const int b = m_positionOf[second];
    if (a == b)
        return 1.0 + m_coi[a];
    // From the younger one, whose ancestors are the fewer to sweep past. The scratch column
    // is kept zeroed between calls: laying out and clearing a fresh one over the whole register
    // took a fifth of a planned mating's time.
    const int younger = std::max(a, b);
    const int older = std::min(a, b);
    thread_local std::vector<double> scratch;
    if (scratch.size() < std::size_t(younger) + 1)
        scratch.resize(std::size_t(younger) + 1, 0.0);
    const int oldest = sweepColumns(std::array{younger}, older, scratch.data());
    const double value = scratch[older];
    std::fill(scratch.begin() + oldest, scratch.begin() + younger + 1, 0.0);
    return value;
}

// The animal that changed and its descendants, two generations to a batch, and what sweeping
// their columns would cost. An animal's COI is the kinship of its parents, and their column of
// the relationship matrix reads the COI of their ancestors' parents only (in the Mendelian
// sampling variances), at least two generations older than the animal: so the COI read by a
// batch's sweeps are all final once the batches before it are computed.
struct Coancestry::SweepPlan
{
    std::vector<std::vector<int>> batches;
    double nanoseconds = 0;
};

Coancestry::SweepPlan Coancestry::planSweeps(const LoopFindings &loops, int changed)
{
    computeGenerations();
    const auto count = static_cast<int>(m_sires.size());
    std::vector<bool> affected(count, false);
    SweepPlan plan;
    plan.batches.resize(std::size_t(m_generationCount) / 2 + 1);
    for (int position = 0; position < count; ++position) {
        const int sire = m_sires[position];
        const int dam = m_dams[position];
        affected[position] = loops.order[position] == changed ||
                             (sire != unknown && affected[sire]) ||
                             (dam != unknown && affected[dam]);
        if (affected[position])
            plan.batches[std::size_t(m_generations[position]) / 2].push_back(position);
    }
    for (const std::vector<int> &batch : plan.batches) {
        if (batch.empty())
            continue;
        std::vector<int> sires;
        for (const int position : batch)
            sires.push_back(m_sires[position]);
        std::sort(sires.begin(), sires.end());
        auto left = std::size_t(std::unique(sires.begin(), sires.end()) - sires.begin());
        // Positions are ascending, so the last is the youngest, where the sweeps start.
        const double positions = double(batch.back()) + 1;
        for (; left > 0; left -= std::min(left, columnsAtOnce)) {
            plan.nanoseconds += positions * (sweepNanoseconds +
                                             sweepColumnNanoseconds * double(sweepWidth(left)));
        }
    }
    return plan;
}

void Coancestry::recomputeDescendants(const PedigreeGraph &graph, const LoopFindings &loops,
                                      int changed)
{
    const GenerationsReleased released(m_generations);
    // The animals before the first place where the order changed keep their positions; the
    // others keep their COI where they move to (the change's own come last).
    const auto count = static_cast<int>(loops.order.size());
    const auto countBefore = static_cast<int>(m_sires.size());
    const auto positionBefore = [this](int index) {
        return index < static_cast<int>(m_positionOf.size()) ? m_positionOf[index] : unknown;
    };
    int from = 0;
    while (from < std::min(count, countBefore) && positionBefore(loops.order[from]) == from)
        ++from;
    // The changed animal may keep its place, with other parents.
    if (positionBefore(changed) != unknown)
        from = std::min(from, positionBefore(changed));
    std::vector<double> moved(std::size_t(count - from), 0.0);
    for (int position = from; position < count; ++position) {
        const int before = positionBefore(loops.order[position]);
        if (before != unknown)
            moved[std::size_t(position - from)] = m_coi[before];
    }
    arrange(graph, loops, from);
    m_coi.resize(count);
    std::copy(moved.begin(), moved.end(), m_coi.begin() + from);
    moved = std::vector<double>();
    // The descendants to sweep, a generation at a time, found only when the choice needs them.
    std::optional<SweepPlan> sweeps;
    const auto planned = [&]() -> SweepPlan & {
        if (!sweeps)
            sweeps = planSweeps(loops, changed);
        return *sweeps;
    };
    // The breeders' table from where it was kept before the change, if it was and its pass
    // costs less than the sweeps. A change before every kept table drops them; the next
    // computation of the whole table lays them out again.
    if (m_live && m_live->recompute(
                      graph, loops, changed, false,
                      [this](int index, double coi) { m_coi[m_positionOf[index]] = coi; },
                      [&](std::size_t animals) {
                          return animals <= alwaysResumeOver ||
                                 double(animals) * resumeNanoseconds <= planned().nanoseconds;
                      })) {
        return;
    }
    std::vector<std::vector<int>> &batches = planned().batches;
    for (const std::vector<int> &batch : batches) {
        for (const int position : batch)
            m_coi[position] = 0.0;
    }
    if (planned().nanoseconds > double(count) * wholePassNanoseconds &&
        computeByLiveKinship(graph, loops)) {
        return;
    }
    // A batch at a time, so that every ancestor's COI is final before a column needs it; the
    // sires of a batch a few columns at a time.
    struct SireGroup
    {
        std::vector<int>::const_iterator begin;
        std::vector<int>::const_iterator end;
    };
    for (std::vector<int> &batch : batches) {
        std::sort(batch.begin(), batch.end(), [this](int a, int b) {
            return std::pair(m_sires[a], m_dams[a]) < std::pair(m_sires[b], m_dams[b]);
        });
        std::vector<SireGroup> groups;
        for (auto group = batch.cbegin(); group != batch.cend();) {
            const int sire = m_sires[*group];
            const auto groupEnd = std::find_if(
                group, batch.cend(), [this, sire](int at) { return m_sires[at] != sire; });
            // The COI stays 0 without both parents; the dams are sorted, unknown first.
            if (sire != unknown && m_dams[*(groupEnd - 1)] != unknown)
                groups.push_back({group, groupEnd});
            group = groupEnd;
        }
        // The last sire fills any column left over.
        const auto sweep = [&](auto widthTag, std::size_t first) {
            constexpr std::size_t width = decltype(widthTag)::value;
            const std::size_t last = std::min(groups.size(), first + width);
            std::array<int, width> sires{};
            int youngestDam = 0;
            for (std::size_t group = first; group < first + width; ++group) {
                const SireGroup &taken = groups[std::min(group, last - 1)];
                sires[group - first] = m_sires[*taken.begin];
                youngestDam = std::max(youngestDam, m_dams[*(taken.end - 1)]);
            }
            const std::vector<double> columns = columnsOf(sires, youngestDam);
            for (std::size_t group = first; group < last; ++group) {
                for (auto at = groups[group].begin; at != groups[group].end; ++at) {
                    if (m_dams[*at] != unknown)
                        m_coi[*at] =
                            0.5 * columns[std::size_t(m_dams[*at]) * width + group - first];
                }
            }
        };
        for (std::size_t first = 0; first < groups.size(); first += columnsAtOnce) {
            switch (sweepWidth(groups.size() - first)) {
            case 1:
                sweep(std::integral_constant<std::size_t, 1>(), first);
                break;
            case 2:
                sweep(std::integral_constant<std::size_t, 2>(), first);
                break;
            case 4:
                sweep(std::integral_constant<std::size_t, 4>(), first);
                break;
            default:
                sweep(std::integral_constant<std::size_t, columnsAtOnce>(), first);
            }
        }
    }
}
