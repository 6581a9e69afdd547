#include "inbreeding/ancestry.h"

#include "inbreeding/coancestry.h"
#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

constexpr int none = Ancestry::none;
constexpr int unlimited = std::numeric_limits<int>::max();

// The animals reached from the starts within `generations`, by nearest generation (the starts
// are `first`).
std::unordered_map<int, int> reach(const PedigreeGraph &graph, std::initializer_list<int> starts,
                                   int first, int generations)
{
    std::unordered_map<int, int> nearest;
    std::vector<int> current;
    for (const int start : starts) {
        if (start != PedigreeGraph::none && nearest.emplace(start, first).second)
            current.push_back(start);
    }
    std::vector<int> next;
    for (int generation = first + 1; generation <= generations && !current.empty(); ++generation) {
        next.clear();
        for (const int animal : current) {
            for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
                if (parent != PedigreeGraph::none && nearest.emplace(parent, generation).second)
                    next.push_back(parent);
            }
        }
        current.swap(next);
    }
    return nearest;
}

// Numbers the reached animals so that parents come first, and links them.
Ancestry number(const PedigreeGraph &graph, const std::unordered_map<int, int> &nearest,
                const std::vector<int> &ordered, int sire, int dam)
{
    Ancestry ancestry;
    ancestry.graphIndex = ordered;
    std::unordered_map<int, int> local;
    local.reserve(ordered.size());
    for (int at = 0; at < static_cast<int>(ordered.size()); ++at)
        local.emplace(ordered[at], at);
    const auto localOf = [&local](int index) {
        const auto found = index == PedigreeGraph::none ? local.end() : local.find(index);
        return found == local.end() ? none : found->second;
    };
    for (const int index : ordered) {
        ancestry.sires.push_back(localOf(graph.sire(index)));
        ancestry.dams.push_back(localOf(graph.dam(index)));
        ancestry.nearest.push_back(nearest.at(index));
    }
    ancestry.sire = localOf(sire);
    ancestry.dam = localOf(dam);
    return ancestry;
}

// Parents first, by Kahn's order over the few animals of a cut pedigree.
std::vector<int> parentsFirst(const PedigreeGraph &graph,
                              const std::unordered_map<int, int> &reached)
{
    std::unordered_map<int, int> waiting;
    std::unordered_map<int, std::vector<int>> children;
    std::vector<int> order;
    for (const auto &[animal, generation] : reached) {
        int parents = 0;
        for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
            if (parent != PedigreeGraph::none && reached.count(parent)) {
                ++parents;
                children[parent].push_back(animal);
            }
        }
        waiting[animal] = parents;
        if (parents == 0)
            order.push_back(animal);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t next = 0; next < order.size(); ++next) {
        const auto found = children.find(order[next]);
        if (found == children.end())
            continue;
        for (const int child : found->second) {
            if (--waiting[child] == 0)
                order.push_back(child);
        }
    }
    return order;
}

} // namespace

Ancestry fullAncestry(const PedigreeGraph &graph, const Coancestry &coancestry, int sire, int dam)
{
    const std::unordered_map<int, int> nearest = reach(graph, {sire, dam}, 1, unlimited);
    std::vector<int> ordered;
    ordered.reserve(nearest.size());
    for (const auto &[animal, generation] : nearest)
        ordered.push_back(animal);
    std::sort(ordered.begin(), ordered.end(), [&coancestry](int a, int b) {
        return coancestry.position(a) < coancestry.position(b);
    });
    Ancestry ancestry = number(graph, nearest, ordered, sire, dam);
    for (const int index : ancestry.graphIndex)
        ancestry.coi.push_back(coancestry.coi(index));
    if (sire != PedigreeGraph::none && dam != PedigreeGraph::none)
        ancestry.litterCoi = 0.5 * coancestry.additive(sire, dam);
    return ancestry;
}

Ancestry cutAncestry(const PedigreeGraph &graph, int sire, int dam, int generations)
{
    const std::unordered_map<int, int> nearest = reach(graph, {sire, dam}, 1, generations);
    Ancestry ancestry = number(graph, nearest, parentsFirst(graph, nearest), sire, dam);
    // The whole relationship matrix of the few animals, row by row, parents first.
    const int count = ancestry.size();
    std::vector<double> matrix(static_cast<std::size_t>(count) * count, 0.0);
    const auto at = [&matrix, count](int row, int column) -> double & {
        return matrix[static_cast<std::size_t>(row) * count + column];
    };
    ancestry.coi.assign(count, 0.0);
    for (int animal = 0; animal < count; ++animal) {
        const int s = ancestry.sires[animal];
        const int d = ancestry.dams[animal];
        for (int older = 0; older < animal; ++older) {
            const double value =
                0.5 * ((s != none ? at(s, older) : 0.0) + (d != none ? at(d, older) : 0.0));
            at(animal, older) = value;
            at(older, animal) = value;
        }
        ancestry.coi[animal] = s != none && d != none ? 0.5 * at(s, d) : 0.0;
        at(animal, animal) = 1.0 + ancestry.coi[animal];
    }
    if (ancestry.sire != none && ancestry.dam != none)
        ancestry.litterCoi = 0.5 * at(ancestry.sire, ancestry.dam);
    return ancestry;
}

std::vector<int> generationsBack(const Ancestry &ancestry, int local)
{
    std::vector<int> back(ancestry.size(), none);
    if (local == none)
        return back;
    // Parents have lower numbers: one pass down the numbers settles each animal's distance
    // before its parents are reached from it.
    back[local] = 0;
    for (int animal = local; animal >= 0; --animal) {
        if (back[animal] == none)
            continue;
        for (const int parent : {ancestry.sires[animal], ancestry.dams[animal]}) {
            if (parent != none && (back[parent] == none || back[parent] > back[animal] + 1))
                back[parent] = back[animal] + 1;
        }
    }
    return back;
}
