#include "pages/inbreeding/mating_figures.h"

#include "pages/inbreeding/register_figures.h"

namespace {

constexpr int shortGenerations = 5;

} // namespace

MatingFigures matingFigures(const RegisterFigures &computed, qint64 sireId, qint64 damId)
{
    MatingFigures shown;
    const InbreedingRegister &figures = computed.figures;
    // A parent deleted since it was chosen leaves nothing to compute.
    if (!figures.contains(sireId) || !figures.contains(damId))
        return shown;
    const PlannedLitter litter = figures.plannedLitter(sireId, damId, shortGenerations);
    if (litter.loop != LoopFindings::none) {
        shown.loopNote = computed.loopNote(litter.loop);
        return shown;
    }
    shown.coi = litter.coi;
    shown.coiFiveGenerations = litter.coiGenerations;
    shown.relationship = litter.relationship.coefficient;
    for (const CommonAncestor &ancestor : litter.commonAncestors)
        shown.commonAncestors.append(
            {ancestor.id, computed.nameOf(ancestor.id), ancestor.contribution});
    return shown;
}
