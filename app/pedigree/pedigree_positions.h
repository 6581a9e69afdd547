#pragma once

#include "pedigree/pedigree_data.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>

enum class ParentSide
{
    Sire,
    Dam
};

// The column that records the parent on this side: "sireId" or "damId".
QLatin1StringView parentColumn(ParentSide side);

// The subject's row: the first row at depth 1. Throws PedigreeError when the animal's own row is
// not among the rows.
const RowMap &pedigreeSubject(const PedigreeData &data);

// The row of animal's parent on the side: the first row whose id is the recorded parent id.
// Rows are matched by id, never by depth, so an ancestor reached over several paths, or one that
// is its own ancestor, is found wherever it was listed. Null when no parent is recorded (0 or null)
// or the recorded one is not among the rows.
const RowMap *pedigreeParent(const PedigreeData &data, const RowMap &animal, ParentSide side);

// The row at a position written as its path from the subject, one letter per step, S for the
// sire and D for the dam ("SD" is the sire's dam; "" the subject); null when a step is missing.
const RowMap *resolvePedigreePosition(const PedigreeData &data, QStringView position);

// The field rows printed on animal's card: its values of fields marked for the pedigree, in
// display order.
QList<RowMap> pedigreeFieldRows(const PedigreeData &data, const RowMap &animal);
