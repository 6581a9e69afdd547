#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PedigreeGraph;
struct LoopFindings;

// Every animal's COI by the tabular method kept to the animals that are alive in it: each
// animal enters the kinship table when it is reached, parents first and in id order otherwise,
// and leaves it once its last offspring has been reached. Breeders are few at any one time even
// in a register of hundreds of thousands, so the table stays small and each animal costs one
// pass over it.
//
// The table is kept at a few positions of the recent past. Everything before an animal's
// position is unchanged when its parents change, so a recomputation resumes from the latest
// kept table before it instead of starting again from the first animal.
class LiveKinship
{
public:
    // How far back from the last position a table is kept, nearest first, while the tables and
    // the cells of the one kept for recomputations fit in snapshotBytes together.
    static std::vector<int> defaultSnapshotDistances();
    static constexpr std::size_t defaultSnapshotBytes = std::size_t(40) << 20;
    // What the kept tables may take for a register of this many animals: 80 bytes an animal, up
    // to defaultSnapshotBytes. A smaller register's whole table is quick enough to compute
    // again, and its memory is more often shared with a list.
    static std::size_t snapshotBudget(int animals);

    // Every animal's COI into coi (by graph index; 0 for animals on or below a loop). None when
    // the table would need more than maxBytes; the caller then uses a method whose memory does
    // not grow so.
    static std::optional<LiveKinship>
    compute(const PedigreeGraph &graph, const LoopFindings &loops, std::size_t maxBytes,
            std::vector<double> &coi,
            std::vector<int> snapshotDistances = defaultSnapshotDistances(),
            std::size_t snapshotBytes = defaultSnapshotBytes);

    // After the parents of the animal at changed were replaced in graph (no loop made or
    // broken): resumes from the latest kept table that comes before the animal, calling
    // found(index, coi) for every animal from there on, and keeps the tables after it anew.
    // When no kept table serves, starts from the first animal if fromStart, else yields false
    // and calls nothing; the tables that the change has made stale are dropped either way.
    // Without fromStart, worthResuming (when given) is asked first how many animals the
    // resumption would pass, and a no yields false too.
    bool recompute(const PedigreeGraph &graph, const LoopFindings &loops, int changed,
                   bool fromStart, const std::function<void(int, double)> &found,
                   const std::function<bool(std::size_t)> &worthResuming = {});

    // The positions of the tables kept, oldest first.
    std::vector<int> snapshotPositions() const;

private:
    struct Snapshot
    {
        // The animals of the order before this position have been through the table.
        int position = 0;
        // Slots 0…inUse-1 have been used.
        int inUse = 0;
        // The animals alive, in the order they entered, with their slots and entry numbers;
        // cells holds the kinship of each with itself and those before it.
        std::vector<int> animals;
        std::vector<int> slotOfAnimal;
        std::vector<qint64> entered;
        std::vector<double> cells;
    };
    class Run;

    LiveKinship() = default;
    // Positions before which a table is to be kept, ascending, for a table of `breeders` rows.
    std::vector<int> snapshotTargets(int breeders) const;

    // The table's cells, kept laid out between recomputations. A copy starts without them: what
    // they hold is never read before it is written.
    struct Cells
    {
        Cells() = default;
        Cells(const Cells &) {}
        Cells(Cells &&) = default;
        Cells &operator=(const Cells &)
        {
            values = std::vector<double>();
            return *this;
        }
        Cells &operator=(Cells &&) = default;

        std::vector<double> values;
    };

    // Parents before offspring, as the table took them.
    std::vector<int> m_order;
    // Shared with the copies of this one (a copy takes a change while the register it was made
    // from still answers): a kept table is dropped or replaced, never changed.
    std::vector<std::shared_ptr<const Snapshot>> m_snapshots;
    Cells m_table;
    std::vector<int> m_distances;
    std::size_t m_snapshotBytes = 0;
    std::size_t m_maxBytes = 0;
};
