#include "inbreeding/coancestry.h"

#include "inbreeding/live_kinship.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include <algorithm>

namespace {

constexpr int unknown = -1;
// Measured on a closed population of 500,000: a sire's pass took about 18 ms, the whole
// register by the breeders' table about 300 ms.
constexpr std::size_t mostSireGroupsToRecompute = 15;

} // namespace

// Scratch space as long as the register, kept zero between uses so that a computation touches
// only the ancestors it visits.
struct Coancestry::Workspace
{
    explicit Workspace(int size, int generations)
        : down(size, 0.0), up(size, 0.0), seen(size, 0), perGeneration(generations + 1, 0)
    {}

    // The sire's path coefficients to its ancestors, then those times the ancestors' Mendelian
    // sampling variance.
    std::vector<double> down;
    // The sire's column of the relationship matrix for its mates' ancestors.
    std::vector<double> up;
    std::vector<int> seen;
    int mark = 0;
    std::vector<int> found;
    std::vector<int> sorted;
    std::vector<int> perGeneration;
    // Ancestors older than this cannot descend from the sire's ancestors; 0 follows all.
    int oldestGeneration = 0;
};

Coancestry::Coancestry(const PedigreeGraph &graph, const LoopFindings &loops,
                       std::size_t tableBytes)
    : m_tableBytes(tableBytes)
{
    arrange(graph, loops);
    m_coi.assign(m_sires.size(), 0.0);
    if (const auto byIndex = coiByLiveKinship(graph, loops, tableBytes)) {
        for (int position = 0; position < static_cast<int>(m_sires.size()); ++position)
            m_coi[position] = (*byIndex)[loops.order[position]];
        return;
    }
    std::vector<std::vector<int>> byGeneration(m_generationCount + 1);
    for (int position = 0; position < static_cast<int>(m_sires.size()); ++position)
        byGeneration[m_generations[position]].push_back(position);
    Workspace workspace(static_cast<int>(m_sires.size()), m_generationCount);
    for (std::vector<int> &generation : byGeneration)
        computeGeneration(std::move(generation), workspace);
}

void Coancestry::arrange(const PedigreeGraph &graph, const LoopFindings &loops)
{
    const auto count = static_cast<int>(loops.order.size());
    m_positionOf.assign(graph.size(), unknown);
    for (int position = 0; position < count; ++position)
        m_positionOf[loops.order[position]] = position;
    m_sires.resize(count);
    m_dams.resize(count);
    m_generations.resize(count);
    m_generationCount = 0;
    for (int position = 0; position < count; ++position) {
        const int index = loops.order[position];
        const int sire = graph.sire(index);
        const int dam = graph.dam(index);
        m_sires[position] = sire == PedigreeGraph::none ? unknown : m_positionOf[sire];
        m_dams[position] = dam == PedigreeGraph::none ? unknown : m_positionOf[dam];
        int generation = 0;
        if (m_sires[position] != unknown)
            generation = m_generations[m_sires[position]] + 1;
        if (m_dams[position] != unknown)
            generation = std::max(generation, m_generations[m_dams[position]] + 1);
        m_generations[position] = generation;
        m_generationCount = std::max(m_generationCount, generation);
    }
}

double Coancestry::mendelianVariance(int position) const
{
    const int sire = m_sires[position];
    const int dam = m_dams[position];
    if (sire != unknown && dam != unknown)
        return 0.5 - 0.25 * (m_coi[sire] + m_coi[dam]);
    if (sire != unknown)
        return 0.75 - 0.25 * m_coi[sire];
    if (dam != unknown)
        return 0.75 - 0.25 * m_coi[dam];
    return 1.0;
}

void Coancestry::collectAncestors(const std::vector<int> &from, Workspace &workspace) const
{
    ++workspace.mark;
    workspace.found.clear();
    for (const int start : from) {
        if (workspace.seen[start] != workspace.mark) {
            workspace.seen[start] = workspace.mark;
            workspace.found.push_back(start);
        }
    }
    for (std::size_t next = 0; next < workspace.found.size(); ++next) {
        const int animal = workspace.found[next];
        for (const int parent : {m_sires[animal], m_dams[animal]}) {
            if (parent != unknown && workspace.seen[parent] != workspace.mark &&
                m_generations[parent] >= workspace.oldestGeneration) {
                workspace.seen[parent] = workspace.mark;
                workspace.found.push_back(parent);
            }
        }
    }
    // Youngest generation first: a counting sort, as the generations are few and the
    // ancestors many.
    int youngest = 0;
    for (const int animal : workspace.found) {
        ++workspace.perGeneration[m_generations[animal]];
        youngest = std::max(youngest, m_generations[animal]);
    }
    int start = 0;
    for (int generation = youngest; generation >= 0; --generation) {
        const int inGeneration = workspace.perGeneration[generation];
        workspace.perGeneration[generation] = start;
        start += inGeneration;
    }
    workspace.sorted.resize(workspace.found.size());
    for (const int animal : workspace.found)
        workspace.sorted[workspace.perGeneration[m_generations[animal]]++] = animal;
    std::fill(workspace.perGeneration.begin(), workspace.perGeneration.begin() + youngest + 1, 0);
}

void Coancestry::computeGeneration(std::vector<int> positions, Workspace &workspace)
{
    std::sort(positions.begin(), positions.end(), [this](int a, int b) {
        return std::pair(m_sires[a], m_dams[a]) < std::pair(m_sires[b], m_dams[b]);
    });
    std::vector<int> dams;
    for (auto group = positions.begin(); group != positions.end();) {
        const int sire = m_sires[*group];
        const auto groupEnd = std::find_if(group, positions.end(),
                                           [this, sire](int at) { return m_sires[at] != sire; });
        if (sire == unknown) {
            for (auto at = group; at != groupEnd; ++at)
                m_coi[*at] = 0.0;
            group = groupEnd;
            continue;
        }
        dams.clear();
        for (auto at = group; at != groupEnd; ++at) {
            if (m_dams[*at] != unknown && (dams.empty() || dams.back() != m_dams[*at]))
                dams.push_back(m_dams[*at]);
        }

        const std::vector<int> sireLine = fillColumn(sire, dams, workspace);
        for (auto at = group; at != groupEnd; ++at)
            m_coi[*at] = m_dams[*at] == unknown ? 0.0 : 0.5 * workspace.up[m_dams[*at]];

        clearColumn(sireLine, workspace);
        group = groupEnd;
    }
}

std::vector<int> Coancestry::fillColumn(int sire, const std::vector<int> &mates,
                                        Workspace &workspace) const
{
    // The sire's path coefficients to each of its ancestors (T'e), youngest first, then
    // weighted by the ancestors' Mendelian sampling variance (D T'e).
    workspace.oldestGeneration = 0;
    collectAncestors({sire}, workspace);
    std::vector<int> sireLine = workspace.sorted;
    workspace.down[sire] = 1.0;
    int oldest = m_generations[sire];
    for (const int animal : sireLine) {
        const double share = 0.5 * workspace.down[animal];
        if (m_sires[animal] != unknown)
            workspace.down[m_sires[animal]] += share;
        if (m_dams[animal] != unknown)
            workspace.down[m_dams[animal]] += share;
        oldest = std::min(oldest, m_generations[animal]);
    }
    for (const int animal : sireLine)
        workspace.down[animal] *= mendelianVariance(animal);

    // The sire's column of A (T D T'e) over its mates and their ancestors, oldest first.
    workspace.oldestGeneration = oldest;
    collectAncestors(mates, workspace);
    for (auto animal = workspace.sorted.rbegin(); animal != workspace.sorted.rend(); ++animal) {
        double value = workspace.down[*animal];
        if (m_sires[*animal] != unknown)
            value += 0.5 * workspace.up[m_sires[*animal]];
        if (m_dams[*animal] != unknown)
            value += 0.5 * workspace.up[m_dams[*animal]];
        workspace.up[*animal] = value;
    }
    return sireLine;
}

void Coancestry::clearColumn(const std::vector<int> &sireLine, Workspace &workspace) const
{
    for (const int animal : workspace.sorted)
        workspace.up[animal] = 0.0;
    for (const int animal : sireLine)
        workspace.down[animal] = 0.0;
}

double Coancestry::additive(int first, int second) const
{
    const int a = m_positionOf[first];
    const int b = m_positionOf[second];
    if (a == b)
        return 1.0 + m_coi[a];
    // Positions put parents before offspring, so two straight sweeps over the positions below
    // the pair replace the walk and sort of the ancestors: in a closed line nearly every breeder
    // before them is an ancestor, and a sweep through memory in order costs far less per animal.
    // A path coefficient is never 0 for an ancestor, so 0 marks the animals to pass over.
    const int younger = std::max(a, b);
    const int older = std::min(a, b);
    std::vector<double> down(std::size_t(younger) + 1, 0.0);
    down[younger] = 1.0;
    int oldest = younger;
    for (int animal = younger; animal >= 0; --animal) {
        const double share = 0.5 * down[animal];
        if (share == 0.0)
            continue;
        oldest = animal;
        if (m_sires[animal] != unknown)
            down[m_sires[animal]] += share;
        if (m_dams[animal] != unknown)
            down[m_dams[animal]] += share;
        down[animal] *= mendelianVariance(animal);
    }
    // The younger animal's column of A, in place, up to the older one. Every animal before the
    // oldest ancestor has 0 there, as none of its own ancestors can be the younger one's; only
    // the older one's ancestors matter, but filling every position on the way costs less than
    // finding them.
    if (older < oldest)
        return 0.0;
    std::vector<double> &up = down;
    for (int animal = oldest; animal <= older; ++animal) {
        if (m_sires[animal] != unknown)
            up[animal] += 0.5 * up[m_sires[animal]];
        if (m_dams[animal] != unknown)
            up[animal] += 0.5 * up[m_dams[animal]];
    }
    return up[older];
}

void Coancestry::recomputeDescendants(const PedigreeGraph &graph, const LoopFindings &loops,
                                      int changed)
{
    std::vector<double> byIndex(graph.size(), 0.0);
    for (int index = 0; index < graph.size(); ++index) {
        if (index < static_cast<int>(m_positionOf.size()) && m_positionOf[index] != unknown)
            byIndex[index] = m_coi[m_positionOf[index]];
    }
    arrange(graph, loops);
    const auto count = static_cast<int>(m_sires.size());
    m_coi.assign(count, 0.0);
    std::vector<bool> affected(count, false);
    std::vector<std::vector<int>> byGeneration(m_generationCount + 1);
    for (int position = 0; position < count; ++position) {
        const int index = loops.order[position];
        const int sire = m_sires[position];
        const int dam = m_dams[position];
        affected[position] = index == changed || (sire != unknown && affected[sire]) ||
                             (dam != unknown && affected[dam]);
        if (affected[position])
            byGeneration[m_generations[position]].push_back(position);
        else
            m_coi[position] = byIndex[index];
    }
    // Each sire of a generation costs a pass over its ancestors and its mates'; past a few
    // dozen, one pass of the breeders' table over the whole register is quicker.
    std::size_t sireGroups = 0;
    for (const std::vector<int> &generation : byGeneration) {
        std::vector<int> sires;
        for (const int position : generation)
            sires.push_back(m_sires[position]);
        std::sort(sires.begin(), sires.end());
        sireGroups += std::size_t(std::unique(sires.begin(), sires.end()) - sires.begin());
    }
    if (sireGroups > mostSireGroupsToRecompute) {
        if (const auto all = coiByLiveKinship(graph, loops, m_tableBytes)) {
            for (int position = 0; position < count; ++position)
                m_coi[position] = (*all)[loops.order[position]];
            return;
        }
    }
    Workspace workspace(count, m_generationCount);
    for (std::vector<int> &generation : byGeneration) {
        if (!generation.empty())
            computeGeneration(std::move(generation), workspace);
    }
}
