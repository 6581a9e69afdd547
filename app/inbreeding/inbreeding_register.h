#pragma once

#include "inbreeding/coancestry.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include "database/parent_links.h"

#include <QList>

#include <optional>
#include <vector>

// What the register's data says about an animal's parents that a breeder should know, though
// the coefficients are computed from the links as they stand.
struct ParentNotes
{
    // A parent id is recorded but no animal has it: that parent counts as unknown.
    bool sireWithoutRow = false;
    bool damWithoutRow = false;
    // Sire and dam are the same animal.
    bool sameAnimalBothParents = false;
    // The sire is recorded as female, or the dam as male.
    bool femaleSire = false;
    bool maleDam = false;

    bool any() const
    {
        return sireWithoutRow || damWithoutRow || sameAnimalBothParents || femaleSire || maleDam;
    }
    friend bool operator==(const ParentNotes &, const ParentNotes &) = default;
};

// How well an animal's ancestry is known over its first generations.
struct PedigreeCompleteness
{
    // By generation, parents first: the share (0…1) of the 2^g places of generation g that hold
    // a known animal. A place is counted once for every path that leads to it.
    QList<double> byGeneration;
    // Distinct known ancestors over those generations, and the places there are (2 + 4 + … +
    // 2^N).
    qint64 distinctAncestors = 0;
    qint64 possibleAncestors = 0;
    // distinctAncestors / possibleAncestors: 1 when every place holds a different animal, less
    // where ancestors repeat (inbreeding) or are unknown.
    double ancestorLoss = 0;
};

// How closely two animals are related.
struct Relationship
{
    // The coefficient of kinship (coancestry): the chance that a gene drawn from each of them at
    // random is the same by descent. It is the COI that their offspring would have.
    double kinship = 0;
    // The additive relationship, 2 × kinship: 0.5 for parent and offspring or full sibs of
    // non-inbred parents; above 1 is possible between inbred animals.
    double additive = 0;
    // The relationship coefficient as breeders quote it (Wright's): 2 × kinship scaled by the
    // animals' own inbreeding, 2f / sqrt((1 + F_a)(1 + F_b)), so it lies between 0 and 1.
    double coefficient = 0;
};

// An ancestor that sire and dam share, with its part of the litter's COI: the sum over each
// pair of paths, one from the sire and one from the dam, that meet only in this ancestor, of
// (1/2)^(n1 + n2 + 1) × (1 + F_A), n1 and n2 being the paths' generations.
struct CommonAncestor
{
    qint64 id = 0;
    double contribution = 0;
    // The ancestor's own COI, over the same generations as the contribution.
    double coi = 0;
    // The fewest generations between the ancestor and the sire, and the dam (0: the sire or dam
    // itself).
    int sireGenerations = 0;
    int damGenerations = 0;
};

// The litter that a sire and a dam would have.
struct PlannedLitter
{
    // The litter's COI over all known generations, and over the last `generations` (the
    // litter's own pedigree cut there); none when the sire or the dam is on or below a loop.
    std::optional<double> coi;
    std::optional<double> coiGenerations;
    int generations = 0;
    // Between sire and dam; zeros when there is no COI.
    Relationship relationship;
    // Largest contribution first, over commonAncestorGenerations (0: all generations).
    QList<CommonAncestor> commonAncestors;
    int commonAncestorGenerations = 0;
    // The loop that keeps the COI from being computed, as an index into loops(); LoopFindings::none
    // otherwise.
    int loop = LoopFindings::none;
    // Sire and dam are the same animal, the sire is female, the dam is male.
    ParentNotes notes;
};

// One animal's figures.
struct AnimalInbreeding
{
    qint64 id = 0;
    // Over all known generations; none when the animal is on or below a loop.
    std::optional<double> coi;
    // The loop the animal is on (onLoop) or descends from, as an index into loops(), or
    // LoopFindings::none.
    int loop = LoopFindings::none;
    bool onLoop = false;
    ParentNotes notes;
};

// The inbreeding figures of a whole register: built from its parent links (off the UI thread:
// it computes every animal's COI at once), then asked about animals and planned matings. Its
// const operations keep no state between calls, so several threads may ask at once; changing it
// is for one thread while no other asks. A value: copy it or move it to hand it between threads.
//
// Generations count from the animal: 1 is its parents, 2 its grandparents. Operations that take
// a number of generations accept fewestGenerations…mostGenerations and throw InbreedingError
// outside; operations that take an id throw InbreedingError when no animal has it.
class InbreedingRegister
{
public:
    static constexpr int fewestGenerations = 1;
    static constexpr int mostGenerations = 20;

    // An empty register.
    InbreedingRegister() = default;
    // Computes every animal's COI over all known generations.
    explicit InbreedingRegister(const std::vector<ParentLink> &links);

    const PedigreeGraph &graph() const { return m_graph; }
    const std::vector<ParentLoop> &loops() const { return m_loops.loops; }
    const LoopFindings &loopFindings() const { return m_loops; }
    bool contains(qint64 id) const { return m_graph.indexOf(id) != PedigreeGraph::none; }

    // The animal's COI over all known generations, its loop and the notes on its parents.
    AnimalInbreeding animal(qint64 id) const;
    // COI over all generations; none on or below a loop.
    std::optional<double> coi(qint64 id) const;
    // The same by graph index (graph().indexOf), for a list that asks about every animal.
    std::optional<double> coiAt(int index) const
    {
        return m_loops.isAffected(index) ? std::nullopt
                                         : std::optional<double>(m_coancestry.coi(index));
    }
    // COI over the animal's pedigree cut after `generations`: ancestors whose nearest place is
    // further back count as of unknown parentage. None on or below a loop.
    std::optional<double> coi(qint64 id, int generations) const;
    // Known share of each of the first `generations` generations, and the ancestor loss.
    PedigreeCompleteness completeness(qint64 id, int generations) const;

    // Kinship and relationship of any two animals (an animal with itself included); none when
    // either is on or below a loop.
    std::optional<Relationship> relationship(qint64 first, qint64 second) const;
    // The litter of this sire and dam: its COI over all generations and over `generations`, the
    // relationship between them and their common ancestors. The common ancestors and their
    // contributions are over all generations when commonAncestorGenerations is none, else over
    // that many generations of the litter's pedigree; they sum to the COI over the same
    // generations. Over all generations of a long closed line the paths can be too many to
    // follow: that throws InbreedingError (tooManyPaths), and fewer generations answer.
    PlannedLitter plannedLitter(qint64 sireId, qint64 damId, int generations,
                                std::optional<int> commonAncestorGenerations = std::nullopt) const;

    // After an edit stored these parents for the animal: recomputes it and its descendants
    // only (every animal when the change makes or breaks a loop).
    void changeParents(qint64 id, qint64 sireId, qint64 damId);
    // After a new animal was stored: adds it, with its COI.
    void addAnimal(const ParentLink &link);

private:
    int indexOf(qint64 id) const;
    ParentNotes notesOf(int index) const;

    void computeAll();
    // After the animal at changed got new parents (or was added): finds the loops anew, and
    // recomputes only the animal and its descendants unless which animals are on or below a
    // loop changed from loopsBefore.
    void recomputeFrom(int changed, const std::vector<int> &loopsBefore);

    PedigreeGraph m_graph;
    LoopFindings m_loops;
    Coancestry m_coancestry;
};
