#pragma once

#include <QtGlobal>

#include <vector>

class PedigreeGraph;

// Animals recorded among their own ancestors, one loop for each knot of wrong parent links: a
// set of animals each of which is an ancestor of every other (an animal that is its own parent
// is a loop of one).
struct ParentLoop
{
    // One way round the loop, by id: each animal's parent is the next one, and the last one's
    // parent is the first.
    std::vector<qint64> cycle;
    // Every animal of the knot, by ascending id (the cycle's animals and any others that lie on
    // another way round it).
    std::vector<qint64> members;
};

// Where the loops are, and the order in which everything else can be computed.
struct LoopFindings
{
    static constexpr int none = -1;

    std::vector<ParentLoop> loops;
    // By animal index: the loop the animal is on, or one of those it descends from; none for an
    // animal free of loops.
    std::vector<int> loopOf;
    // By animal index: whether the animal is a member of its loop rather than below it.
    std::vector<bool> onLoop;
    // Every animal free of loops, parents before their offspring.
    std::vector<int> order;

    bool isAffected(int index) const { return loopOf[index] != none; }
};

// Finds every loop of the graph in time linear in its size; never walks round a loop forever.
LoopFindings findParentLoops(const PedigreeGraph &graph);

// After the animal at changed got new parents in graph: when it was free of loops and its new
// parents are free of loops and none of its descendants, no loop was made or broken, so the
// findings stand once the animal and its descendants move behind everything else in the order
// (a new parent may have come after it). Does that and yields true in time linear in the
// graph's size, without a search for loops; otherwise changes nothing and yields false.
bool keepFindingsAfterChange(const PedigreeGraph &graph, LoopFindings &findings, int changed);
