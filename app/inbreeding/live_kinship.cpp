#include "inbreeding/live_kinship.h"

#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <QtGlobal>

#include <algorithm>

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
    explicit KinshipTable(int size)
        : m_size(size), m_cells(std::size_t(size) * size, 0.0), m_enteredAt(size, 0),
          m_placeInReaders(size, none)
    {}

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

private:
    double at(int row, int column) const { return m_cells[std::size_t(row) * m_size + column]; }
    double *rowOf(int slot) { return &m_cells[std::size_t(slot) * m_size]; }

    int m_size;
    std::vector<double> m_cells;
    std::vector<qint64> m_enteredAt;
    qint64 m_entered = 0;
    std::vector<int> m_readers;
    std::vector<int> m_placeInReaders;
};

} // namespace

std::optional<std::vector<double>> coiByLiveKinship(const PedigreeGraph &graph,
                                                    const LoopFindings &loops, std::size_t maxBytes)
{
    const std::vector<int> order = parentsJustInTime(graph, loops);
    std::vector<int> offspringLeft(graph.size(), 0);
    for (const int animal : order) {
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent != none)
                ++offspringLeft[parent];
        }
    }
    // How many are alive at once, before any table is made.
    std::vector<int> left = offspringLeft;
    int alive = 0;
    int most = 0;
    for (const int animal : order) {
        if (left[animal] > 0)
            most = std::max(most, ++alive);
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent != none && --left[parent] == 0)
                --alive;
        }
    }
    if (std::size_t(most) * std::size_t(most) * sizeof(double) > maxBytes)
        return std::nullopt;

    // Offspring to come that enter the table themselves: their rows are made from this one.
    std::vector<int> enteringLeft(graph.size(), 0);
    for (const int animal : order) {
        if (offspringLeft[animal] == 0)
            continue;
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent != none)
                ++enteringLeft[parent];
        }
    }

    // Slot by slot, the kinship of every pair of animals alive; a freed slot is reused.
    KinshipTable table(most);
    std::vector<int> slotOf(graph.size(), none);
    std::vector<int> freeSlots;
    for (int slot = most - 1; slot >= 0; --slot)
        freeSlots.push_back(slot);
    int inUse = 0; // slots 0…inUse-1 have been used; the others were never written
    std::vector<double> coi(graph.size(), 0.0);
    for (const int animal : order) {
        const int sire = graph.sire(animal) == none ? none : slotOf[graph.sire(animal)];
        const int dam = graph.dam(animal) == none ? none : slotOf[graph.dam(animal)];
        if (sire != none && dam != none)
            coi[animal] = table.kinship(sire, dam);
        const bool enters = offspringLeft[animal] > 0;
        if (enters) {
            const int slot = freeSlots.back();
            freeSlots.pop_back();
            inUse = std::max(inUse, slot + 1);
            slotOf[animal] = slot;
            // Stale values of freed slots are carried along, never read: a pair is read only
            // while both of its animals are alive.
            table.enter(slot, sire, dam, inUse, 0.5 * (1.0 + coi[animal]));
            table.setReadWhole(slot, enteringLeft[animal] > 0);
        }
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent == none)
                continue;
            if (enters && --enteringLeft[parent] == 0)
                table.setReadWhole(slotOf[parent], false);
            if (--offspringLeft[parent] == 0)
                freeSlots.push_back(slotOf[parent]);
        }
    }
    return coi;
}
