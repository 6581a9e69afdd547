#pragma once

#include "pages/inbreeding/common_ancestor_list.h"

#include <QList>
#include <QString>

#include <optional>

struct RegisterFigures;

// What the window shows of a mating of a sire and a dam: their litter's coefficient of
// inbreeding over all generations and over five, their relationship, and the common ancestors
// with what each adds. A parent on or below a loop has no figures: `loopNote` says why.
struct MatingFigures
{
    std::optional<double> coi;
    std::optional<double> coiFiveGenerations;
    std::optional<double> relationship;
    QList<AncestorShare> commonAncestors;
    // Set when the paths over all generations were too many to follow: why, and over how many
    // generations the common ancestors are given instead.
    std::optional<QString> commonAncestorsNote;
    std::optional<QString> loopNote;
};

// The figures of the mating of sireId and damId in the computed register; none for a parent no
// longer in it.
MatingFigures matingFigures(const RegisterFigures &computed, qint64 sireId, qint64 damId);
