#include "inbreeding/live_kinship.h"

#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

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

// A symmetric table, kept whole: each new row is also written as a column, so that every row
// a parent's offspring reads is complete and read in one sweep.
class KinshipTable
{
public:
    explicit KinshipTable(int size) : m_size(size), m_cells(std::size_t(size) * size, 0.0) {}

    double at(int row, int column) const { return m_cells[std::size_t(row) * m_size + column]; }

    // Row slot becomes half the sum of two rows (a row of none counts as zeros) over columns
    // 0…count-1, and so does column slot. The loops are kept plain, so that they vectorise.
    void setHalfSum(int slot, int first, int second, int count)
    {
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
        for (int at = 0; at < count; ++at)
            m_cells[std::size_t(at) * m_size + slot] = row[at];
    }

    void setDiagonal(int slot, double value) { rowOf(slot)[slot] = value; }

private:
    double *rowOf(int slot) { return &m_cells[std::size_t(slot) * m_size]; }

    int m_size;
    std::vector<double> m_cells;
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
            coi[animal] = table.at(sire, dam);
        if (offspringLeft[animal] > 0) {
            const int slot = freeSlots.back();
            freeSlots.pop_back();
            inUse = std::max(inUse, slot + 1);
            slotOf[animal] = slot;
            // Stale values of freed slots are carried along, never read: a pair is read only
            // while both of its animals are alive.
            table.setHalfSum(slot, sire, dam, inUse);
            table.setDiagonal(slot, 0.5 * (1.0 + coi[animal]));
        }
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent != none && --offspringLeft[parent] == 0)
                freeSlots.push_back(slotOf[parent]);
        }
    }
    return coi;
}
