/*
 * Answers questions about inbreeding by animal id, from three parts that build on one another: the
 * pedigree graph, the loops found in it, and the coefficients computed for the animals free of
 * loops. A query turns its id into a graph index, which the loop findings and the coefficients
 * share. Figures over all generations are read from the stored coefficients, while those over a
 * limited number are worked out from a pedigree cut anew for each call. An edit goes into the
 * graph first, and the loops and coefficients are brought into line after it.
 */
#include "inbreeding/inbreeding_register.h"

#include "inbreeding/ancestry.h"
#include "inbreeding/common_ancestors.h"
#include "inbreeding/inbreeding_error.h"

#include <QSet>

#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// The upper bound also keeps the place counts in completeness() small: at 20 generations there are
// 2^21 - 2 = 2097150 places.
void checkGenerations(int generations)
{
    if (generations < InbreedingRegister::fewestGenerations ||
        generations > InbreedingRegister::mostGenerations) {
        throw InbreedingError(InbreedingError::Reason::generationsOutOfRange,
                              u"Generations must be from %1 to %2, not %3"_s
                                  .arg(InbreedingRegister::fewestGenerations)
                                  .arg(InbreedingRegister::mostGenerations)
                                  .arg(generations));
    }
}

} // namespace

InbreedingRegister::InbreedingRegister(const std::vector<ParentLink> &links) : m_graph(links)
{
    computeAll();
}

void InbreedingRegister::computeAll()
{
    m_loops = findParentLoops(m_graph);
    // Needs the loops found just before, because animals on or below one get no position and no
    // COI.
    m_coancestry = Coancestry(m_graph, m_loops);
}

int InbreedingRegister::indexOf(qint64 id) const
{
    const int index = m_graph.indexOf(id);
    if (index == PedigreeGraph::none) {
        throw InbreedingError(InbreedingError::Reason::unknownAnimal,
                              u"There is no animal with id %1"_s.arg(id));
    }
    return index;
}

ParentNotes InbreedingRegister::notesOf(int index) const
{
    ParentNotes notes;
    const int sire = m_graph.sire(index);
    const int dam = m_graph.dam(index);
    // An id of 0 means that no parent is recorded, so only a nonzero id that leads to no animal is
    // noted.
    notes.sireWithoutRow = m_graph.sireId(index) != 0 && sire == PedigreeGraph::none;
    notes.damWithoutRow = m_graph.damId(index) != 0 && dam == PedigreeGraph::none;
    notes.sameAnimalBothParents = sire != PedigreeGraph::none && sire == dam;
    notes.femaleSire = sire != PedigreeGraph::none && m_graph.sex(sire) == 'f';
    notes.maleDam = dam != PedigreeGraph::none && m_graph.sex(dam) == 'm';
    return notes;
}

AnimalInbreeding InbreedingRegister::animal(qint64 id) const
{
    const int index = indexOf(id);
    AnimalInbreeding result;
    result.id = id;
    result.loop = m_loops.loopOf[index];
    result.onLoop = m_loops.onLoop[index];
    result.notes = notesOf(index);
    // An affected animal has position -1 in the coancestry, which must not be used to look up a
    // COI; its result stays empty instead.
    if (!m_loops.isAffected(index))
        result.coi = m_coancestry.coi(index);
    return result;
}

std::optional<double> InbreedingRegister::coi(qint64 id) const
{
    return animal(id).coi;
}

std::optional<double> InbreedingRegister::coi(qint64 id, int generations) const
{
    checkGenerations(generations);
    const int index = indexOf(id);
    if (m_loops.isAffected(index))
        return std::nullopt;
    // An animal's COI is that of a litter of its two parents, so the cut counts them as generation
    // 1.
    return cutAncestry(m_graph, m_graph.sire(index), m_graph.dam(index), generations).litterCoi;
}

PedigreeCompleteness InbreedingRegister::completeness(qint64 id, int generations) const
{
    checkGenerations(generations);
    const int index = indexOf(id);
    // How many places of the current generation each animal holds; a loop only repeats
    // animals, and the walk ends after `generations` steps.
    std::unordered_map<int, double> places{{index, 1.0}};
    QSet<int> distinct;
    PedigreeCompleteness result;
    for (int generation = 1; generation <= generations; ++generation) {
        std::unordered_map<int, double> next;
        double known = 0;
        for (const auto &[animal, count] : places) {
            for (const int parent : {m_graph.sire(animal), m_graph.dam(animal)}) {
                if (parent == PedigreeGraph::none)
                    continue;
                // Adds rather than sets, since an animal reached through several offspring holds a
                // place for each. With full sibs as parents, each of the two grandparents gets 1 +
                // 1 = 2 places, so generation 2 counts as 4 / 4 known.
                next[parent] += count;
                known += count;
                distinct.insert(parent);
            }
        }
        result.byGeneration.append(known / std::ldexp(1.0, generation));
        places.swap(next);
    }
    result.distinctAncestors = distinct.size();
    // The sum 2 + 4 + … + 2^N in closed form: for 2 generations, 8 - 2 = 6. Full sibs as parents
    // give 4 distinct ancestors there, hence a ratio of 4 / 6.
    result.possibleAncestors = (qint64(1) << (generations + 1)) - 2;
    result.ancestorLoss = double(result.distinctAncestors) / double(result.possibleAncestors);
    return result;
}

std::optional<Relationship> InbreedingRegister::relationship(qint64 first, qint64 second) const
{
    const int a = indexOf(first);
    const int b = indexOf(second);
    if (m_loops.isAffected(a) || m_loops.isAffected(b))
        return std::nullopt;
    Relationship result;
    result.additive = m_coancestry.additive(a, b);
    result.kinship = 0.5 * result.additive;
    // Two animals with additive relationship 1 and a COI of 0.25 each get 1 / sqrt(1.25 × 1.25) =
    // 0.8.
    result.coefficient =
        result.additive / std::sqrt((1.0 + m_coancestry.coi(a)) * (1.0 + m_coancestry.coi(b)));
    return result;
}

PlannedLitter InbreedingRegister::plannedLitter(qint64 sireId, qint64 damId, int generations,
                                                std::optional<int> commonAncestorGenerations) const
{
    checkGenerations(generations);
    // All generations are asked for by leaving this out; an explicit 0 is out of range and throws,
    // though the result reports 0 for all generations.
    if (commonAncestorGenerations)
        checkGenerations(*commonAncestorGenerations);
    const int sire = indexOf(sireId);
    const int dam = indexOf(damId);
    PlannedLitter litter;
    litter.generations = generations;
    litter.commonAncestorGenerations = commonAncestorGenerations.value_or(0);
    // The two notes on parents without a row stay false, as both ids have just been found in the
    // graph.
    litter.notes.sameAnimalBothParents = sire == dam;
    litter.notes.femaleSire = m_graph.sex(sire) == 'f';
    litter.notes.maleDam = m_graph.sex(dam) == 'm';
    // The sire's loop is reported when both parents are affected.
    litter.loop = m_loops.isAffected(sire) ? m_loops.loopOf[sire] : m_loops.loopOf[dam];
    if (litter.loop != LoopFindings::none)
        return litter;

    // Has a value here, since the return above has dealt with a sire or dam on or below a loop.
    litter.relationship = *relationship(sireId, damId);
    litter.coi = litter.relationship.kinship;
    litter.coiGenerations = cutAncestry(m_graph, sire, dam, generations).litterCoi;
    const Ancestry ancestry = commonAncestorGenerations
                                  ? cutAncestry(m_graph, sire, dam, *commonAncestorGenerations)
                                  : fullAncestry(m_graph, m_coancestry, sire, dam);
    // The fewest generations from the sire, and from the dam, to each common ancestor.
    const std::vector<int> fromSire = generationsBack(ancestry, ancestry.sire);
    const std::vector<int> fromDam = generationsBack(ancestry, ancestry.dam);
    // Full sibs of unrelated, non-inbred parents share two ancestors, each giving (1/2)^3 = 0.125,
    // which add up to the litter's 0.25. Too many paths throw here, and the caller then gets no
    // litter at all, not even the COI already found.
    for (const AncestorContribution &share : commonAncestors(ancestry)) {
        CommonAncestor ancestor;
        // Local numbers hold only within this ancestry, so graphIndex leads back to the register's
        // id.
        ancestor.id = m_graph.id(ancestry.graphIndex[share.local]);
        ancestor.contribution = share.contribution;
        // Taken from the ancestry rather than the stored coefficients, so that it covers the same
        // generations as the contribution.
        ancestor.coi = ancestry.coi[share.local];
        ancestor.sireGenerations = fromSire[share.local];
        ancestor.damGenerations = fromDam[share.local];
        litter.commonAncestors.append(ancestor);
    }
    return litter;
}

void InbreedingRegister::changeParents(qint64 id, qint64 sireId, qint64 damId)
{
    // An unknown id throws here, before the graph is touched.
    const int index = indexOf(id);
    m_graph.setParents(index, sireId, damId);
    // When the findings can be kept, the search for loops through the whole graph is spared.
    if (keepFindingsAfterChange(m_graph, m_loops, index)) {
        m_coancestry.recomputeDescendants(m_graph, m_loops, index);
        return;
    }
    recomputeFrom(index, m_loops.loopOf);
}

void InbreedingRegister::addAnimal(const ParentLink &link)
{
    const int sizeBefore = m_graph.size();
    const int index = m_graph.add(link);
    if (m_graph.size() == sizeBefore) {
        recomputeFrom(index, m_loops.loopOf);
        return;
    }
    if (index != sizeBefore) {
        // Every later animal moved up by one: nothing kept by index still fits.
        computeAll();
        return;
    }
    std::vector<int> loopsBefore = m_loops.loopOf;
    // The new animal needs an entry of its own: lists of different length never compare equal, and
    // each added animal would then cost a computation of the whole register.
    loopsBefore.push_back(LoopFindings::none);
    recomputeFrom(index, loopsBefore);
}

void InbreedingRegister::recomputeFrom(int changed, const std::vector<int> &loopsBefore)
{
    m_loops = findParentLoops(m_graph);
    // A loop made or broken changes which animals have a coefficient at all.
    if (m_loops.loopOf != loopsBefore) {
        m_coancestry = Coancestry(m_graph, m_loops);
        return;
    }
    m_coancestry.recomputeDescendants(m_graph, m_loops, changed);
}
