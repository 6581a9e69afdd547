/*
 * Gathers the ancestors of a litter, numbers them parents first and supplies their COIs and the
 * litter's. Both builders start with Reached, a walk back from the two parents one generation at a
 * time, and give number() an order of its places. fullAncestry() sorts by the register-wide
 * positions and takes the COIs from Coancestry, while cutAncestry() orders with parentsFirst() and
 * fills a relationship matrix of its own. Three numberings meet here and must not be mixed: the
 * graph index, the place in the reached list and the local number.
 */
#include "inbreeding/ancestry.h"

#include "inbreeding/coancestry.h"
#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <limits>
#include <array>
#include <numeric>

namespace {

// Marks a missing place or local number; graph indices are tested against PedigreeGraph::none
// instead.
constexpr int none = Ancestry::none;
constexpr int unlimited = std::numeric_limits<int>::max();

// The animals reached from sire and dam within `generations`, with their nearest generation
// (sire and dam are 1), by graph index. Sorted lists rather than hash maps: this runs once for
// every animal of a register.
class Reached
{
public:
    // An animal is entered at the first generation that meets it, which is its nearest, and its
    // parents are followed only that once. If the dam is a daughter of the sire, both stand at 1;
    // in generation 2 the sire turns up again and is skipped, while the dam's mother enters at 2.
    Reached(const PedigreeGraph &graph, int sire, int dam, int generations)
    {
        std::vector<int> current;
        for (const int parent : {sire, dam}) {
            if (parent != PedigreeGraph::none)
                current.push_back(parent);
        }
        std::vector<int> next;
        for (int generation = 1; generation <= generations && !current.empty(); ++generation) {
            std::sort(current.begin(), current.end());
            current.erase(std::unique(current.begin(), current.end()), current.end());
            // Only the first known entries are sorted while this generation is being appended, so
            // the search below stops there. Duplicates within the generation are gone already.
            const auto known = m_indices.size();
            for (const int animal : current) {
                if (std::binary_search(m_indices.begin(), m_indices.begin() + known, animal))
                    continue;
                m_indices.push_back(animal);
                m_nearest.push_back(generation);
                for (const int parent : {graph.sire(animal), graph.dam(animal)}) {
                    if (parent != PedigreeGraph::none)
                        next.push_back(parent);
                }
            }
            mergeNewest(known);
            current.swap(next);
            next.clear();
        }
    }

    int size() const { return static_cast<int>(m_indices.size()); }
    int index(int at) const { return m_indices[at]; }
    int nearest(int at) const { return m_nearest[at]; }
    // Where the animal at this graph index is in the list, or none.
    int find(int index) const
    {
        const auto found = std::lower_bound(m_indices.begin(), m_indices.end(), index);
        return found == m_indices.end() || *found != index ? none : int(found - m_indices.begin());
    }

private:
    // Both lists sorted by index again, the newest entries (sorted already) merged in.
    void mergeNewest(std::size_t known)
    {
        std::vector<std::pair<int, int>> merged;
        merged.reserve(m_indices.size());
        for (std::size_t at = 0; at < m_indices.size(); ++at)
            merged.emplace_back(m_indices[at], m_nearest[at]);
        // The indices are distinct, so the pairs order by index alone. find() and the next
        // generation's search both need the sorted list.
        std::inplace_merge(merged.begin(), merged.begin() + qsizetype(known), merged.end());
        for (std::size_t at = 0; at < merged.size(); ++at) {
            m_indices[at] = merged[at].first;
            m_nearest[at] = merged[at].second;
        }
    }

    std::vector<int> m_indices;
    std::vector<int> m_nearest;
};

// Numbers the reached animals in the given order (parents first), and links them.
Ancestry number(const PedigreeGraph &graph, const Reached &reached, const std::vector<int> &ordered,
                int sire, int dam)
{
    Ancestry ancestry;
    // The reverse of ordered, from place to local number: ordered {2, 0, 1} gives localAt {1, 2,
    // 0}.
    std::vector<int> localAt(reached.size(), none);
    for (int local = 0; local < static_cast<int>(ordered.size()); ++local)
        localAt[ordered[local]] = local;
    const auto localOf = [&](int index) {
        const int at = reached.find(index);
        return at == none ? none : localAt[at];
    };
    for (const int at : ordered) {
        const int index = reached.index(at);
        ancestry.graphIndex.push_back(index);
        // A parent outside the reached list becomes none. One that was reached by a shorter path
        // is linked even from an animal at the edge of a cut.
        ancestry.sires.push_back(localOf(graph.sire(index)));
        ancestry.dams.push_back(localOf(graph.dam(index)));
        ancestry.nearest.push_back(reached.nearest(at));
    }
    ancestry.sire = localOf(sire);
    ancestry.dam = localOf(dam);
    return ancestry;
}

// Places in the reached list, parents first (Kahn's order).
std::vector<int> parentsFirst(const PedigreeGraph &graph, const Reached &reached)
{
    const int count = reached.size();
    std::vector<int> waiting(count, 0);
    std::vector<int> childStart(count + 1, 0);
    std::vector<std::array<int, 2>> parents(count);
    for (int at = 0; at < count; ++at) {
        const int index = reached.index(at);
        // An unknown parent (none) is never in the list.
        parents[at] = {reached.find(graph.sire(index)), reached.find(graph.dam(index))};
        // An animal whose sire and dam are the same waits for two and is listed twice among that
        // parent's children, so its count still comes down to 0.
        for (const int parent : parents[at]) {
            if (parent != none) {
                ++waiting[at];
                ++childStart[parent + 1];
            }
        }
    }
    // Running sums turn the numbers of children into offsets: 2, 0 and 1 children give 0, 2, 2, 3.
    // The children of place p then lie from childStart[p] up to, but not including, childStart[p +
    // 1].
    for (int at = 0; at < count; ++at)
        childStart[at + 1] += childStart[at];
    std::vector<int> children(childStart[count]);
    std::vector<int> filled(childStart.begin(), childStart.end() - 1);
    for (int at = 0; at < count; ++at) {
        for (const int parent : parents[at]) {
            if (parent != none)
                children[filled[parent]++] = at;
        }
    }
    std::vector<int> order;
    order.reserve(count);
    for (int at = 0; at < count; ++at) {
        if (waiting[at] == 0)
            order.push_back(at);
    }
    // The list is result and queue at once. An animal on a loop would never come down to 0 and
    // would be missing from it, hence the demand for loop-free parents.
    for (std::size_t next = 0; next < order.size(); ++next) {
        for (int child = childStart[order[next]]; child < childStart[order[next] + 1]; ++child) {
            if (--waiting[children[child]] == 0)
                order.push_back(children[child]);
        }
    }
    return order;
}

} // namespace

Ancestry fullAncestry(const PedigreeGraph &graph, const Coancestry &coancestry, int sire, int dam)
{
    const Reached reached(graph, sire, dam, unlimited);
    std::vector<int> ordered(reached.size());
    std::iota(ordered.begin(), ordered.end(), 0);
    // number() needs parents before offspring, so this depends on position() ranking each parent
    // ahead of its children.
    std::sort(ordered.begin(), ordered.end(), [&](int a, int b) {
        return coancestry.position(reached.index(a)) < coancestry.position(reached.index(b));
    });
    Ancestry ancestry = number(graph, reached, ordered, sire, dam);
    for (const int index : ancestry.graphIndex)
        ancestry.coi.push_back(coancestry.coi(index));
    // A litter's COI is half the additive relationship between its parents; with either of them
    // unknown it stays 0.
    if (sire != PedigreeGraph::none && dam != PedigreeGraph::none)
        ancestry.litterCoi = 0.5 * coancestry.additive(sire, dam);
    return ancestry;
}

Ancestry cutAncestry(const PedigreeGraph &graph, int sire, int dam, int generations)
{
    const Reached reached(graph, sire, dam, generations);
    Ancestry ancestry = number(graph, reached, parentsFirst(graph, reached), sire, dam);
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
        // The relationship to an older animal is the mean of the parents' relationships to it, and
        // their rows are complete because parents have lower numbers. Take sire 0 and his daughter
        // 1, whose dam is unknown: at(1, 0) is 0.5 * 1.0 = 0.5, her own COI is 0, and a litter of
        // the two gets 0.5 * 0.5 = 0.25.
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
    // An ancestor on several paths keeps the shortest. If the animal's sire is also its dam's
    // sire, he gets 1 directly, and the 2 offered through the dam does not replace it.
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
