#include "inbreeding/live_kinship.h"

#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr int none = PedigreeGraph::none;

// Parents first, and otherwise by index (by id): an animal without recorded parents comes just
// before its first offspring rather than at the start, so it is not alive in the table all the
// while.
std::vector<int> parentsJustInTime(const PedigreeGraph &graph, const LoopFindings &loops)
{
    std::vector<int> order;
    order.reserve(loops.order.size());
    std::vector<char> placed(graph.size(), 0);
    std::vector<std::pair<int, int>> stack; // animal, parents looked at
    for (int start = 0; start < graph.size(); ++start) {
        if (placed[start] || loops.isAffected(start))
            continue;
        placed[start] = 1;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            auto &[animal, looked] = stack.back();
            if (looked < 2) {
                const int parent = looked++ == 0 ? graph.sire(animal) : graph.dam(animal);
                if (parent != none && !placed[parent]) {
                    placed[parent] = 1; // on the stack: a parent reached twice is placed once
                    stack.emplace_back(parent, 0);
                }
                continue;
            }
            placed[animal] = 1;
            order.push_back(animal);
            stack.pop_back();
        }
    }
    return order;
}

// The kinship of the animals alive, slot by slot. A new animal's row is complete when it is
// written; its column is written only into the rows that will still be read whole, those of
// animals with offspring to come that enter the table themselves. Any pair is also found in
// the row of the newer of its two animals, which is how the other rows are read.
class KinshipTable
{
public:
    // Over cells kept by the caller between tables, so that a recomputation finds its memory
    // laid out already; what they hold is never read before it is written.
    KinshipTable(int size, std::vector<double> &cells)
        : m_size(size), m_cells(cells), m_enteredAt(size, 0), m_placeInReaders(size, none)
    {
        if (m_cells.size() < std::size_t(size) * size)
            m_cells.resize(std::size_t(size) * size);
    }

    double kinship(int a, int b) const
    {
        return m_enteredAt[a] > m_enteredAt[b] ? at(a, b) : at(b, a);
    }

    // Fills the slot's row from its parents' whole rows (a row of none counts as zeros) over
    // columns 0…count-1, then its column in the rows read whole. The row's loops are kept
    // plain, so that they vectorise.
    void enter(int slot, int first, int second, int count, double diagonal)
    {
        m_enteredAt[slot] = ++m_entered;
        double *row = rowOf(slot);
        const double *a = first == none ? nullptr : rowOf(first);
        const double *b = second == none ? nullptr : rowOf(second);
        if (a && b) {
            for (int at = 0; at < count; ++at)
                row[at] = 0.5 * (a[at] + b[at]);
        } else if (a || b) {
            const double *only = a ? a : b;
            for (int at = 0; at < count; ++at)
                row[at] = 0.5 * only[at];
        } else {
            std::fill(row, row + count, 0.0);
        }
        row[slot] = diagonal;
        for (const int reader : m_readers)
            m_cells[std::size_t(reader) * m_size + slot] = row[reader];
    }

    // Whether the slot's row is to be kept whole from now on.
    void setReadWhole(int slot, bool whole)
    {
        if (whole == (m_placeInReaders[slot] != none))
            return;
        if (whole) {
            m_placeInReaders[slot] = int(m_readers.size());
            m_readers.push_back(slot);
            return;
        }
        const int place = m_placeInReaders[slot];
        m_readers[place] = m_readers.back();
        m_placeInReaders[m_readers[place]] = place;
        m_readers.pop_back();
        m_placeInReaders[slot] = none;
    }

    // The kinship of every pair of these slots, listed in the order they entered, from the row
    // of the newer of the two (row by row, each up to its own diagonal), into kept (whose
    // memory is reused): half of their rows, and all that a pair is read from.
    void copyPairs(const std::vector<int> &byEntry, std::vector<double> &kept) const
    {
        kept.resize(byEntry.size() * (byEntry.size() + 1) / 2);
        double *into = kept.data();
        for (std::size_t newer = 0; newer < byEntry.size(); ++newer) {
            const double *row = &m_cells[std::size_t(byEntry[newer]) * m_size];
            for (std::size_t older = 0; older <= newer; ++older)
                *into++ = row[byEntry[older]];
        }
    }
    void setPairs(const std::vector<int> &byEntry, const std::vector<double> &kept)
    {
        const double *from = kept.data();
        for (std::size_t newer = 0; newer < byEntry.size(); ++newer) {
            double *row = rowOf(byEntry[newer]);
            for (std::size_t older = 0; older <= newer; ++older)
                row[byEntry[older]] = *from++;
        }
    }
    qint64 enteredAt(int slot) const { return m_enteredAt[slot]; }
    void setEnteredAt(int slot, qint64 entered)
    {
        m_enteredAt[slot] = entered;
        m_entered = std::max(m_entered, entered);
    }
    // Makes the slot's row whole over the slots alive, from the rows of those that entered
    // after it, which hold the pairs it was not kept for.
    void makeWhole(int slot, const std::vector<int> &alive)
    {
        double *row = rowOf(slot);
        for (const int other : alive) {
            if (m_enteredAt[other] > m_enteredAt[slot])
                row[other] = at(other, slot);
        }
    }

private:
    double at(int row, int column) const { return m_cells[std::size_t(row) * m_size + column]; }
    double *rowOf(int slot) { return &m_cells[std::size_t(slot) * m_size]; }

    int m_size;
    std::vector<double> &m_cells;
    std::vector<qint64> m_enteredAt;
    qint64 m_entered = 0;
    std::vector<int> m_readers;
    std::vector<int> m_placeInReaders;
};

std::array<int, 2> parentsOf(const PedigreeGraph &graph, int animal)
{
    return {graph.sire(animal), graph.dam(animal)};
}

// The most animals alive at once while the order is taken from `from` on, with `alive` alive
// before it and offspringLeft the offspring of each still to come from there.
int mostAlive(const PedigreeGraph &graph, const std::vector<int> &order, std::size_t from,
              std::vector<int> offspringLeft, int alive)
{
    int most = alive;
    for (std::size_t at = from; at < order.size(); ++at) {
        const int animal = order[at];
        if (offspringLeft[animal] > 0)
            most = std::max(most, ++alive);
        for (const int parent : parentsOf(graph, animal)) {
            if (parent != none && --offspringLeft[parent] == 0)
                --alive;
        }
    }
    return most;
}

// Per animal, its offspring in the order.
std::vector<int> allOffspringOf(const PedigreeGraph &graph, const std::vector<int> &order)
{
    std::vector<int> offspring(graph.size(), 0);
    for (const int animal : order) {
        for (const int parent : parentsOf(graph, animal)) {
            if (parent != none)
                ++offspring[parent];
        }
    }
    return offspring;
}

// Per animal, its offspring from `from` on in the order, and those of them that enter the
// table (have offspring themselves).
void countOffspring(const PedigreeGraph &graph, const std::vector<int> &order, std::size_t from,
                    const std::vector<int> &allOffspring, std::vector<int> &offspringLeft,
                    std::vector<int> &enteringLeft)
{
    offspringLeft.assign(graph.size(), 0);
    enteringLeft.assign(graph.size(), 0);
    for (std::size_t at = from; at < order.size(); ++at) {
        const int animal = order[at];
        for (const int parent : parentsOf(graph, animal)) {
            if (parent == none)
                continue;
            ++offspringLeft[parent];
            if (allOffspring[animal] > 0)
                ++enteringLeft[parent];
        }
    }
}

} // namespace

std::vector<int> LiveKinship::defaultSnapshotDistances()
{
    // Measured on a closed population of 500,000 with about 1,000 breeders alive at once: a
    // table of 4 MB each, the animals after the position about a third of a microsecond each.
    // A change up to 98,304 animals back resumes within 50 ms; the furthest reach back about
    // 50 and 100 generations of 2,500.
    return {2'048, 8'192, 32'768, 65'536, 98'304, 131'072, 262'144};
}

std::size_t LiveKinship::snapshotBudget(int animals)
{
    return std::min(defaultSnapshotBytes, std::size_t(80) * std::size_t(std::max(animals, 0)));
}

// The table's state part way through the order: what is alive, in which slots, and what is
// still to come of each animal's offspring.
class LiveKinship::Run
{
public:
    Run(const PedigreeGraph &graph, int capacity, std::vector<double> &cells)
        : m_graph(graph), m_table(capacity, cells), m_animalIn(capacity, none),
          m_slotOf(graph.size(), none)
    {}

    void start(std::vector<int> offspringLeft, std::vector<int> enteringLeft)
    {
        m_offspringLeft = std::move(offspringLeft);
        m_enteringLeft = std::move(enteringLeft);
        for (int slot = int(m_animalIn.size()) - 1; slot >= 0; --slot)
            m_freeSlots.push_back(slot);
    }

    // Takes up the table where the snapshot left it, keeping of its animals those that still
    // have offspring to come, and the rows of those with offspring that enter whole.
    void resume(const Snapshot &snapshot, std::vector<int> offspringLeft,
                std::vector<int> enteringLeft)
    {
        m_offspringLeft = std::move(offspringLeft);
        m_enteringLeft = std::move(enteringLeft);
        m_inUse = snapshot.inUse;
        m_table.setPairs(snapshot.slotOfAnimal, snapshot.cells);
        std::vector<int> alive;
        for (std::size_t at = 0; at < snapshot.animals.size(); ++at) {
            const int animal = snapshot.animals[at];
            if (m_offspringLeft[animal] == 0)
                continue;
            const int slot = snapshot.slotOfAnimal[at];
            m_slotOf[animal] = slot;
            m_animalIn[slot] = animal;
            m_table.setEnteredAt(slot, snapshot.entered[at]);
            alive.push_back(slot);
        }
        for (const int slot : alive) {
            if (m_enteringLeft[m_animalIn[slot]] > 0) {
                m_table.makeWhole(slot, alive);
                m_table.setReadWhole(slot, true);
            }
        }
        // Slots never written last, so that the table's used part grows as little as before.
        for (int slot = int(m_animalIn.size()) - 1; slot >= m_inUse; --slot)
            m_freeSlots.push_back(slot);
        for (int slot = m_inUse - 1; slot >= 0; --slot) {
            if (m_animalIn[slot] == none)
                m_freeSlots.push_back(slot);
        }
    }

    // The animal's COI, after which it enters the table if it has offspring.
    double take(int animal)
    {
        const int sireIndex = m_graph.sire(animal);
        const int damIndex = m_graph.dam(animal);
        const int sire = sireIndex == none ? none : m_slotOf[sireIndex];
        const int dam = damIndex == none ? none : m_slotOf[damIndex];
        const double coi = sire != none && dam != none ? m_table.kinship(sire, dam) : 0.0;
        const bool enters = m_offspringLeft[animal] > 0;
        if (enters) {
            const int slot = m_freeSlots.back();
            m_freeSlots.pop_back();
            m_inUse = std::max(m_inUse, slot + 1);
            m_slotOf[animal] = slot;
            m_animalIn[slot] = animal;
            // Stale values of freed slots are carried along, never read: a pair is read only
            // while both of its animals are alive.
            m_table.enter(slot, sire, dam, m_inUse, 0.5 * (1.0 + coi));
            m_table.setReadWhole(slot, m_enteringLeft[animal] > 0);
        }
        for (const int parent : {sireIndex, damIndex}) {
            if (parent == none)
                continue;
            if (enters && --m_enteringLeft[parent] == 0)
                m_table.setReadWhole(m_slotOf[parent], false);
            if (--m_offspringLeft[parent] == 0) {
                m_freeSlots.push_back(m_slotOf[parent]);
                m_animalIn[m_slotOf[parent]] = none;
                m_slotOf[parent] = none;
            }
        }
        return coi;
    }

    // The table as it stands before the animal at position.
    std::shared_ptr<const Snapshot> snapshot(int position) const
    {
        auto kept = std::make_shared<Snapshot>();
        kept->position = position;
        kept->inUse = m_inUse;
        for (int slot = 0; slot < m_inUse; ++slot) {
            if (m_animalIn[slot] != none)
                kept->slotOfAnimal.push_back(slot);
        }
        std::sort(kept->slotOfAnimal.begin(), kept->slotOfAnimal.end(),
                  [this](int a, int b) { return m_table.enteredAt(a) < m_table.enteredAt(b); });
        for (const int slot : kept->slotOfAnimal) {
            kept->animals.push_back(m_animalIn[slot]);
            kept->entered.push_back(m_table.enteredAt(slot));
        }
        m_table.copyPairs(kept->slotOfAnimal, kept->cells);
        return kept;
    }

private:
    const PedigreeGraph &m_graph;
    KinshipTable m_table;
    std::vector<int> m_animalIn;
    std::vector<int> m_slotOf;
    std::vector<int> m_freeSlots;
    std::vector<int> m_offspringLeft;
    std::vector<int> m_enteringLeft;
    int m_inUse = 0; // slots 0…m_inUse-1 have been used; the others were never written
};

std::optional<LiveKinship> LiveKinship::compute(const PedigreeGraph &graph,
                                                const LoopFindings &loops, std::size_t maxBytes,
                                                std::vector<double> &coi,
                                                std::vector<int> snapshotDistances,
                                                std::size_t snapshotBytes)
{
    LiveKinship kept;
    kept.m_order = parentsJustInTime(graph, loops);
    kept.m_distances = std::move(snapshotDistances);
    kept.m_snapshotBytes = snapshotBytes;
    kept.m_maxBytes = maxBytes;
    const std::vector<int> &order = kept.m_order;
    const std::vector<int> allOffspring = allOffspringOf(graph, order);
    // How many are alive at once, before any table is made.
    const int most = mostAlive(graph, order, 0, allOffspring, 0);
    if (std::size_t(most) * std::size_t(most) * sizeof(double) > maxBytes)
        return std::nullopt;
    // Offspring to come that enter the table themselves: their rows are made from this one.
    std::vector<int> offspringLeft;
    std::vector<int> enteringLeft;
    countOffspring(graph, order, 0, allOffspring, offspringLeft, enteringLeft);

    Run run(graph, most, kept.m_table.values);
    run.start(std::move(offspringLeft), std::move(enteringLeft));
    coi.assign(graph.size(), 0.0);
    const std::vector<int> targets = kept.snapshotTargets(most);
    auto target = targets.begin();
    for (std::size_t position = 0; position < order.size(); ++position) {
        if (target != targets.end() && std::size_t(*target) == position) {
            kept.m_snapshots.push_back(run.snapshot(int(position)));
            ++target;
        }
        coi[order[position]] = run.take(order[position]);
    }
    return std::optional<LiveKinship>(std::move(kept));
}

std::vector<int> LiveKinship::snapshotTargets(int breeders) const
{
    // Each pair of the breeders alive once; the table's own cells are kept beside them.
    const std::size_t bytes = std::max<std::size_t>(
        std::size_t(breeders) * (std::size_t(breeders) + 1) / 2 * sizeof(double), 1);
    const std::size_t cells = std::size_t(breeders) * std::size_t(breeders) * sizeof(double);
    std::vector<int> targets;
    for (const int distance : m_distances) {
        if (cells + (targets.size() + 1) * bytes > m_snapshotBytes)
            break;
        const int position = int(m_order.size()) - distance;
        if (position > 0)
            targets.push_back(position);
    }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    return targets;
}

std::vector<int> LiveKinship::snapshotPositions() const
{
    std::vector<int> positions;
    for (const std::shared_ptr<const Snapshot> &snapshot : m_snapshots)
        positions.push_back(snapshot->position);
    return positions;
}

bool LiveKinship::recompute(const PedigreeGraph &graph, const LoopFindings &loops, int changed,
                            bool fromStart, const std::function<void(int, double)> &found,
                            const std::function<bool(std::size_t)> &worthResuming)
{
    // An animal before every kept table leaves none standing (the order parts at it at the
    // latest): no need to find the new order for that.
    if (!fromStart) {
        const auto was = std::find(m_order.begin(), m_order.end(), changed);
        if (m_snapshots.empty() ||
            (was != m_order.end() && was - m_order.begin() < m_snapshots.front()->position)) {
            m_snapshots.clear();
            return false;
        }
    }
    std::vector<int> order = parentsJustInTime(graph, loops);
    // A kept table stands while the animals before it are the same, in the same order, with the
    // same parents: before the first place where the orders part, and before the animal.
    const std::size_t common = std::min(order.size(), m_order.size());
    auto limit = std::size_t(
        std::mismatch(order.begin(), order.begin() + std::ptrdiff_t(common), m_order.begin())
            .first -
        order.begin());
    std::vector<int> positionOf(graph.size(), none);
    for (std::size_t position = 0; position < order.size(); ++position)
        positionOf[order[position]] = int(position);
    if (positionOf[changed] != none)
        limit = std::min(limit, std::size_t(positionOf[changed]));
    while (!m_snapshots.empty() && std::size_t(m_snapshots.back()->position) > limit)
        m_snapshots.pop_back();
    m_order = std::move(order);
    if (m_snapshots.empty() && !fromStart)
        return false;

    const std::vector<int> allOffspring = allOffspringOf(graph, m_order);
    // The latest table in which every animal before it that still has offspring to come is
    // alive: an animal that has become a parent since may have left it already.
    std::vector<char> alive(graph.size(), 0);
    auto serving = std::ptrdiff_t(m_snapshots.size()) - 1;
    for (; serving >= 0; --serving) {
        const Snapshot &candidate = *m_snapshots[std::size_t(serving)];
        for (const int animal : candidate.animals)
            alive[animal] = 1;
        bool serves = true;
        for (std::size_t at = std::size_t(candidate.position); at < m_order.size() && serves;
             ++at) {
            for (const int parent : parentsOf(graph, m_order[at])) {
                if (parent != none && positionOf[parent] < candidate.position && !alive[parent])
                    serves = false;
            }
        }
        for (const int animal : candidate.animals)
            alive[animal] = 0;
        if (serves)
            break;
    }
    if (serving < 0 && !fromStart)
        return false;
    // From the first animal, the table starts empty.
    const Snapshot empty;
    const Snapshot &from = serving < 0 ? empty : *m_snapshots[std::size_t(serving)];
    const auto start = std::size_t(from.position);
    if (!fromStart && worthResuming && !worthResuming(m_order.size() - start))
        return false;

    std::vector<int> offspringLeft;
    std::vector<int> enteringLeft;
    countOffspring(graph, m_order, start, allOffspring, offspringLeft, enteringLeft);
    int aliveAtStart = 0;
    for (const int animal : from.animals)
        aliveAtStart += offspringLeft[animal] > 0 ? 1 : 0;
    const int capacity =
        std::max(from.inUse, mostAlive(graph, m_order, start, offspringLeft, aliveAtStart));
    if (std::size_t(capacity) * std::size_t(capacity) * sizeof(double) > m_maxBytes)
        return false;

    Run run(graph, capacity, m_table.values);
    run.resume(from, std::move(offspringLeft), std::move(enteringLeft));
    // The tables after this one are taken again on the way.
    const int resumedAt = from.position;
    const std::vector<int> targets = snapshotTargets(capacity);
    auto target = std::upper_bound(targets.begin(), targets.end(), resumedAt);
    m_snapshots.erase(m_snapshots.begin() + (serving + 1), m_snapshots.end());
    for (std::size_t position = start; position < m_order.size(); ++position) {
        if (target != targets.end() && std::size_t(*target) == position) {
            m_snapshots.push_back(run.snapshot(int(position)));
            ++target;
        }
        found(m_order[position], run.take(m_order[position]));
    }
    // Within the budget, the oldest go first.
    std::size_t bytes = 0;
    for (const std::shared_ptr<const Snapshot> &snapshot : m_snapshots)
        bytes += snapshot->cells.size() * sizeof(double);
    auto oldest = m_snapshots.begin();
    while (bytes > m_snapshotBytes && oldest != m_snapshots.end()) {
        bytes -= (*oldest)->cells.size() * sizeof(double);
        ++oldest;
    }
    m_snapshots.erase(m_snapshots.begin(), oldest);
    return true;
}
