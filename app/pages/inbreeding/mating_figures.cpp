#include "pages/inbreeding/mating_figures.h"

#include "inbreeding/inbreeding_error.h"
#include "l10n/inbreeding_texts.h"
#include "pages/inbreeding/register_figures.h"

#include <array>

namespace {

constexpr int shortGenerations = 5;

// The litter with its common ancestors over all generations or, where a long closed line has
// too many paths to follow, over fewer; `ancestorGenerations` says which (none: all).
PlannedLitter plannedLitter(const InbreedingRegister &figures, qint64 sireId, qint64 damId,
                            std::optional<int> &ancestorGenerations)
{
    const std::array<std::optional<int>, 3> tried{std::nullopt, 10, shortGenerations};
    for (const std::optional<int> &generations : tried) {
        try {
            ancestorGenerations = generations;
            return figures.plannedLitter(sireId, damId, shortGenerations, generations);
        } catch (const InbreedingError &error) {
            if (error.reason() != InbreedingError::Reason::tooManyPaths ||
                generations == tried.back())
                throw;
        }
    }
    Q_UNREACHABLE();
}

} // namespace

MatingFigures matingFigures(const RegisterFigures &computed, qint64 sireId, qint64 damId)
{
    MatingFigures shown;
    const InbreedingRegister &figures = computed.figures;
    // A parent deleted since it was chosen leaves nothing to compute.
    if (!figures.contains(sireId) || !figures.contains(damId))
        return shown;
    std::optional<int> ancestorGenerations;
    const PlannedLitter litter = plannedLitter(figures, sireId, damId, ancestorGenerations);
    if (litter.loop != LoopFindings::none) {
        shown.loopNote = computed.loopNote(litter.loop);
        return shown;
    }
    shown.coi = litter.coi;
    shown.coiFiveGenerations = litter.coiGenerations;
    shown.relationship = litter.relationship.coefficient;
    if (ancestorGenerations)
        shown.commonAncestorsNote =
            InbreedingTexts::current().ancestorsLimited.arg(*ancestorGenerations);
    for (const CommonAncestor &ancestor : litter.commonAncestors)
        shown.commonAncestors.append(
            {ancestor.id, computed.nameOf(ancestor.id), ancestor.contribution});
    return shown;
}
