#pragma once

#include <vector>

class Coancestry;
class PedigreeGraph;

// The ancestors of a litter of one sire and one dam, numbered so that parents come before
// their offspring, with each one's parents among them and its COI as seen from the litter.
struct Ancestry
{
    static constexpr int none = -1;

    // By local number: the animal's index in the graph, its parents' local numbers (none when
    // unknown or outside), its COI, and the fewest generations between it and the litter.
    std::vector<int> graphIndex;
    std::vector<int> sires;
    std::vector<int> dams;
    std::vector<double> coi;
    std::vector<int> nearest;
    // The litter's parents' local numbers (none when unknown) and the litter's COI.
    int sire = none;
    int dam = none;
    double litterCoi = 0;

    int size() const { return static_cast<int>(graphIndex.size()); }
};

// Every known ancestor of the litter, with the COI computed for the whole register. Sire and
// dam must be free of loops; either may be PedigreeGraph::none.
Ancestry fullAncestry(const PedigreeGraph &graph, const Coancestry &coancestry, int sire, int dam);

// The litter's pedigree cut after `generations` (its parents are generation 1): only ancestors
// whose nearest place is at most that far back, so those at the edge count as of unknown
// parentage, and every COI is the one this cut gives. Sire and dam must be free of loops.
Ancestry cutAncestry(const PedigreeGraph &graph, int sire, int dam, int generations);

// By local number: the fewest generations from the animal at local back to each of its
// ancestors through the ancestry's own links (0 for itself), Ancestry::none where it is none.
std::vector<int> generationsBack(const Ancestry &ancestry, int local);
