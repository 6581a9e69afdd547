/*
 * Finds the animals that are their own ancestors and orders the ones clear of loops with parents
 * before offspring. findParentLoops places all it can first, so the search for loops runs only
 * over the rest: knots groups the animals on loops, cycleThrough names one loop per group, and a
 * last walk numbers their descendants. keepFindingsAfterChange repairs the order after one
 * animal's parents change, or declines when a loop is involved.
 */
#include "inbreeding/parent_loops.h"

#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>

namespace {

constexpr int none = LoopFindings::none;

std::array<int, 2> parentsOf(const PedigreeGraph &graph, int index)
{
    return {graph.sire(index), graph.dam(index)};
}

// Parents before offspring (Kahn's order); what it cannot place is on or below a loop.
std::vector<int> orderFreeOfLoops(const PedigreeGraph &graph)
{
    const int count = graph.size();
    std::vector<int> waiting(count, 0);
    // The children of p will lie at childStart[p] to childStart[p + 1] - 1 in one flat array.
    // Counts are stored one place late so that the running sum yields starts: {0, 2, 1} becomes
    // {0, 2, 3}. An animal with the same sire and dam is counted and listed twice, so its waiting
    // count still reaches zero.
    std::vector<int> childStart(count + 1, 0);
    for (int index = 0; index < count; ++index) {
        for (const int parent : parentsOf(graph, index)) {
            if (parent != PedigreeGraph::none) {
                ++waiting[index];
                ++childStart[parent + 1];
            }
        }
    }
    std::partial_sum(childStart.begin(), childStart.end(), childStart.begin());
    std::vector<int> children(childStart[count]);
    std::vector<int> filled(childStart.begin(), childStart.end() - 1);
    for (int index = 0; index < count; ++index) {
        for (const int parent : parentsOf(graph, index)) {
            if (parent != PedigreeGraph::none)
                children[filled[parent]++] = index;
        }
    }
    std::vector<int> order;
    order.reserve(count);
    for (int index = 0; index < count; ++index) {
        if (waiting[index] == 0)
            order.push_back(index);
    }
    // The order is its own queue: animals appended here are reached later by this same loop.
    for (std::size_t next = 0; next < order.size(); ++next) {
        const int parent = order[next];
        for (int at = childStart[parent]; at < childStart[parent + 1]; ++at) {
            if (--waiting[children[at]] == 0)
                order.push_back(children[at]);
        }
    }
    return order;
}

// Tarjan's strongly connected components over the animals left unplaced, following parent
// links, without recursion: a chain of thousands of wrong links must not exhaust the stack.
std::vector<std::vector<int>> knots(const PedigreeGraph &graph, const std::vector<bool> &left)
{
    const int count = graph.size();
    std::vector<int> number(count, none);
    std::vector<int> lowest(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::pair<int, int>> walk; // animal, next parent slot to visit
    std::vector<std::vector<int>> found;
    int counter = 0;
    for (int start = 0; start < count; ++start) {
        if (!left[start] || number[start] != none)
            continue;
        walk.emplace_back(start, 0);
        number[start] = lowest[start] = counter++;
        stack.push_back(start);
        onStack[start] = true;
        while (!walk.empty()) {
            // Both names refer into walk and are dead after a push or pop, so the slot moves on
            // before the push and the animal is copied to done before the pop.
            auto &[animal, slot] = walk.back();
            if (slot < 2) {
                const int parent = parentsOf(graph, animal)[slot++];
                if (parent == PedigreeGraph::none || !left[parent])
                    continue;
                if (number[parent] == none) {
                    number[parent] = lowest[parent] = counter++;
                    stack.push_back(parent);
                    onStack[parent] = true;
                    walk.emplace_back(parent, 0);
                } else if (onStack[parent]) {
                    // A numbered parent that is off the stack belongs to a finished knot and must
                    // not lower this value.
                    lowest[animal] = std::min(lowest[animal], number[parent]);
                }
                continue;
            }
            const int done = animal;
            walk.pop_back();
            if (!walk.empty())
                lowest[walk.back().first] = std::min(lowest[walk.back().first], lowest[done]);
            // Equal numbers mark the first animal visited of a knot; its other members lie above
            // it on the stack.
            if (lowest[done] != number[done])
                continue;
            std::vector<int> knot;
            int member = none;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[member] = false;
                knot.push_back(member);
            } while (member != done);
            // A group of one is a loop only when the animal is its own parent.
            const bool ownParent = graph.sire(done) == done || graph.dam(done) == done;
            if (knot.size() > 1 || ownParent) {
                // Sorting here and again at the end makes loop numbers follow each knot's lowest
                // index, not the order of visits.
                std::sort(knot.begin(), knot.end());
                found.push_back(std::move(knot));
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The shortest way from the knot's first member through its parents back to it.
// cameFrom is all none, and is left so: a register may hold many small loops.
std::vector<qint64> cycleThrough(const PedigreeGraph &graph, const std::vector<int> &knot,
                                 const std::vector<int> &loopOf, int loop,
                                 std::vector<int> &cameFrom)
{
    // Breadth first, so the first way found back to the start is a shortest one. If 0 has parent 1
    // and 1 has parent 0, last is 1 and walking back gives 1, 0, reversed to 0, 1. For an animal
    // that is its own parent, last equals first and the cycle holds it alone.
    const int first = knot.front();
    std::deque<int> queue{first};
    int last = none;
    while (!queue.empty() && last == none) {
        const int animal = queue.front();
        queue.pop_front();
        for (const int parent : parentsOf(graph, animal)) {
            if (parent == PedigreeGraph::none || loopOf[parent] != loop)
                continue;
            if (parent == first) {
                last = animal;
                break;
            }
            if (cameFrom[parent] == none) {
                cameFrom[parent] = animal;
                queue.push_back(parent);
            }
        }
    }
    std::vector<qint64> cycle;
    for (int animal = last; animal != first; animal = cameFrom[animal])
        cycle.push_back(graph.id(animal));
    cycle.push_back(graph.id(first));
    std::reverse(cycle.begin(), cycle.end());
    for (const int member : knot)
        cameFrom[member] = none;
    return cycle;
}

} // namespace

LoopFindings findParentLoops(const PedigreeGraph &graph)
{
    const int count = graph.size();
    LoopFindings findings;
    findings.order = orderFreeOfLoops(graph);
    findings.loopOf.assign(count, none);
    findings.onLoop.assign(count, false);
    if (static_cast<int>(findings.order.size()) == count)
        return findings;

    std::vector<bool> left(count, true);
    for (const int placed : findings.order)
        left[placed] = false;
    const std::vector<std::vector<int>> found = knots(graph, left);
    for (int loop = 0; loop < static_cast<int>(found.size()); ++loop) {
        for (const int member : found[loop]) {
            findings.loopOf[member] = loop;
            findings.onLoop[member] = true;
        }
    }
    std::vector<int> cameFrom(count, none);
    for (int loop = 0; loop < static_cast<int>(found.size()); ++loop) {
        ParentLoop named;
        named.cycle = cycleThrough(graph, found[loop], findings.loopOf, loop, cameFrom);
        for (const int member : found[loop])
            named.members.push_back(graph.id(member));
        findings.loops.push_back(std::move(named));
    }

    // Everything else left unplaced descends from a loop: each has an unplaced parent (or
    // Kahn's order would have placed it), and following those leads to a loop without meeting
    // itself again (it would be on that loop). The way there is remembered, so each animal is
    // walked once.
    std::vector<int> path;
    for (int start = 0; start < count; ++start) {
        if (!left[start] || findings.loopOf[start] != none)
            continue;
        int animal = start;
        while (findings.loopOf[animal] == none) {
            path.push_back(animal);
            const int sire = graph.sire(animal);
            // If the sire is missing or placed, the dam must be the unplaced parent, so the walk
            // cannot step to none. An animal below two loops gets the number of the one reached
            // this way.
            animal = sire != PedigreeGraph::none && left[sire] ? sire : graph.dam(animal);
        }
        for (const int walked : path)
            findings.loopOf[walked] = findings.loopOf[animal];
        path.clear();
    }
    return findings;
}

// The graph must already hold the new parents, while findings still describe it before the change.
// False leaves findings untouched; true means that the order has parents first again.
bool keepFindingsAfterChange(const PedigreeGraph &graph, LoopFindings &findings, int changed)
{
    const int sire = graph.sire(changed);
    const int dam = graph.dam(changed);
    if (findings.isAffected(changed) ||
        (sire != PedigreeGraph::none && findings.isAffected(sire)) ||
        (dam != PedigreeGraph::none && findings.isAffected(dam))) {
        return false;
    }
    std::vector<char> descends(graph.size(), 0);
    const auto from = std::find(findings.order.begin(), findings.order.end(), changed);
    descends[changed] = 1;
    // One pass is enough: the other animals kept their parents, which precede them in the old
    // order, so each mark is settled before it is read.
    for (auto at = from + 1; at != findings.order.end(); ++at) {
        const int s = graph.sire(*at);
        const int d = graph.dam(*at);
        descends[*at] =
            (s != PedigreeGraph::none && descends[s]) || (d != PedigreeGraph::none && descends[d]);
    }
    // A new parent descending from the animal would close a loop; the animal's own mark covers it
    // being its own parent.
    if ((sire != PedigreeGraph::none && descends[sire]) ||
        (dam != PedigreeGraph::none && descends[dam])) {
        return false;
    }
    // A new parent may stand after the animal, so the animal and its descendants move behind the
    // rest. With order A, C, X, P, where X is C's offspring and P its new sire, this gives A, P,
    // C, X. Stability keeps parents first within both groups, and no animal moved forward has a
    // parent among the descendants.
    std::stable_partition(from, findings.order.end(),
                          [&descends](int animal) { return !descends[animal]; });
    return true;
}
