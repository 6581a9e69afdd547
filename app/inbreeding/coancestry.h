#pragma once

#include "inbreeding/live_kinship.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class PedigreeGraph;
struct LoopFindings;

// The COI of every animal free of loops over all known generations, and the additive
// relationship of any two of them, from the path coefficients and the Mendelian sampling
// variances (A = T D T'); the relationship matrix is never held. Where the whole register is
// computed by walks through the ancestors, a generation at a time: a sire with one mate in the
// generation by one walk through the ancestors of both, a sire with several by its column of
// the matrix over the ancestors its mates share with it (the indirect method), so that one pass
// over its ancestors serves them all. In a large register a second thread takes half of each
// generation's sires.
//
// The whole register is computed faster by a kinship table of the breeders alive at once
// (LiveKinship), where that table fits in tableBytes; the walks serve where it does not. A
// recomputation resumes that table where it was kept before the changed animal, or takes the
// same columns as single pairs do, whichever should cost less: the table's pass grows with the
// animals after the kept copy, the columns with the descendants' sires. The columns are swept
// over the positions in order rather than by walking the ancestors, which costs less where
// nearly every animal before them is an ancestor.
class Coancestry
{
public:
    static constexpr std::size_t defaultTableBytes = std::size_t(64) << 20;

    Coancestry() = default;
    // The breeders' table is kept at snapshotDistances back from the last animal.
    Coancestry(const PedigreeGraph &graph, const LoopFindings &loops,
               std::size_t tableBytes = defaultTableBytes,
               std::vector<int> snapshotDistances = LiveKinship::defaultSnapshotDistances());

    // The animal's COI; only for animals free of loops.
    double coi(int index) const { return m_coi[m_positionOf[index]]; }
    bool isComputed(int index) const { return m_positionOf[index] >= 0; }
    // The animal's place in an order where parents come before offspring.
    int position(int index) const { return m_positionOf[index]; }
    // The additive relationship (twice the kinship) of two animals free of loops.
    double additive(int first, int second) const;

    // After the parents of the animal at changed were replaced in graph and loops found anew
    // (finding no animal newly on or below a loop, nor one freed): recomputes the COI of that
    // animal and its descendants only.
    void recomputeDescendants(const PedigreeGraph &graph, const LoopFindings &loops, int changed);

    // Where the breeders' table is kept, as positions in its own order; none when the
    // indirect method computed the register.
    std::vector<int> snapshotPositions() const;

private:
    struct Lineage;
    struct Walks;
    struct Workspace;
    struct SweepPlan;

    // Positions and parents' positions from the position `from` on; those before it are kept.
    void arrange(const PedigreeGraph &graph, const LoopFindings &loops, int from);
    // Every position's generation, for the computations that group by it.
    void computeGenerations();
    // The changed animal and its descendants by generation, for a recomputation by sweeps.
    SweepPlan planSweeps(const LoopFindings &loops, int changed);
    // Every animal's COI by the breeders' table, kept for recomputations; false when the table
    // does not fit.
    bool computeByLiveKinship(const PedigreeGraph &graph, const LoopFindings &loops);
    double mendelianVariance(int position) const;
    // Every animal's COI by walks through its parents' ancestors, a generation at a time.
    void computeByWalks(const PedigreeGraph &graph, const LoopFindings &loops);
    // Computes the COI of these animals, all of one generation, grouped by sire; with a helper,
    // on two threads.
    void computeGeneration(std::vector<int> &animals, Workspace &workspace,
                           Workspace *helper) const;
    // The COI of one sire's offspring of a generation (from begin to end, sorted by dam).
    void computeOffspring(const int *begin, const int *end, Workspace &workspace) const;
    // The COI of an offspring of this sire and dam, both computed.
    double offspringCoi(int sire, int dam, Workspace &workspace) const;
    // Ancestors of the animals (themselves included) in workspace.sorted, youngest first.
    void collectAncestors(const std::vector<int> &from, Workspace &workspace) const;
    // Leaves the sire's column of the relationship matrix in workspace.paths for its mates and
    // their ancestors (workspace.sorted); yields the sire's ancestors, for clearColumn().
    std::vector<int> fillColumn(int sire, const std::vector<int> &mates,
                                Workspace &workspace) const;
    void clearColumn(const std::vector<int> &sireLine, Workspace &workspace) const;
    // The animals' columns of the relationship matrix side by side (position p, column c at
    // p × width + c), valid at every position up to upTo.
    template <std::size_t width>
    std::vector<double> columnsOf(const std::array<int, width> &animals, int upTo) const;
    // The sweeps of columnsOf into columns, zero at every position from 0 to the youngest and
    // upTo on entry; yields the oldest position written.
    template <std::size_t width>
    int sweepColumns(const std::array<int, width> &animals, int upTo, double *columns) const;

    // By position in an order where parents come first: parents' positions (-1 unknown),
    // generation (longest way to a founder; only while computing), COI.
    std::vector<int> m_sires;
    std::vector<int> m_dams;
    std::vector<int> m_generations;
    std::vector<double> m_coi;
    // By animal index: its position, -1 on or below a loop.
    std::vector<int> m_positionOf;
    int m_generationCount = 0;
    std::size_t m_tableBytes = defaultTableBytes;
    std::vector<int> m_snapshotDistances;
    // The breeders' table and where it was kept, when it computed the register.
    std::optional<LiveKinship> m_live;
};
