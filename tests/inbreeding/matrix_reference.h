#pragma once

#include "database/parent_links.h"

#include <QHash>

#include <vector>

// The plain tabular method, as a check on the fast one: the whole relationship matrix of a
// small register free of loops, filled row by row with parents first. Parents without a row
// count as unknown.
class MatrixReference
{
public:
    explicit MatrixReference(const std::vector<ParentLink> &links);

    double coi(qint64 id) const;
    double additive(qint64 first, qint64 second) const;

private:
    QHash<qint64, int> m_place;
    std::vector<std::vector<double>> m_matrix;
};

// Small random registers free of loops (fixed seed): founders, matings among earlier animals,
// some parents unrecorded or without a row, some with both parents the same animal. Ids are
// shuffled, so offspring often have lower ids than their parents.
std::vector<ParentLink> randomRegister(quint32 seed, int size);
