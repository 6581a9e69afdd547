/*
 * Computes relationships by filling a full square matrix, and makes random registers to compare
 * on. The constructor orders the animals with parents first, gives each a row and fills the matrix
 * once; coi() and additive() then only look figures up. Memory and time grow with the square of
 * the register, so it suits small ones.
 */
#include "matrix_reference.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

MatrixReference::MatrixReference(const std::vector<ParentLink> &links)
{
    QHash<qint64, const ParentLink *> byId;
    for (const ParentLink &link : links)
        byId.insert(link.id, &link);
    // Parents first, by repeated passes: slow, and plainly right.
    std::vector<const ParentLink *> order;
    QHash<qint64, bool> placed;
    // Each pass places at least one animal as long as none is its own ancestor; with a loop this
    // would not end.
    while (order.size() < links.size()) {
        for (const ParentLink &link : links) {
            if (placed.contains(link.id))
                continue;
            const bool sireReady = !byId.contains(link.sireId) || placed.contains(link.sireId);
            const bool damReady = !byId.contains(link.damId) || placed.contains(link.damId);
            if (sireReady && damReady) {
                placed.insert(link.id, true);
                order.push_back(&link);
            }
        }
    }
    const int count = static_cast<int>(order.size());
    m_matrix.assign(count, std::vector<double>(count, 0.0));
    for (int i = 0; i < count; ++i)
        m_place.insert(order[i]->id, i);
    for (int i = 0; i < count; ++i) {
        const int sire = m_place.value(order[i]->sireId, -1);
        const int dam = m_place.value(order[i]->damId, -1);
        for (int j = 0; j < i; ++j) {
            // The mean of the parents' relationships to the earlier animal. For full sibs 3 and 4
            // of founders 1 and 2, row 3 holds 0.5 against each founder, so 4 against 3 gets 0.5 ×
            // (0.5 + 0.5) = 0.5.
            const double value =
                0.5 * ((sire >= 0 ? m_matrix[sire][j] : 0.0) + (dam >= 0 ? m_matrix[dam][j] : 0.0));
            m_matrix[i][j] = m_matrix[j][i] = value;
        }
        // The diagonal is 1 plus the COI: offspring of full sibs get 1 + 0.5 × 0.5 = 1.25.
        m_matrix[i][i] = 1.0 + (sire >= 0 && dam >= 0 ? 0.5 * m_matrix[sire][dam] : 0.0);
    }
}

double MatrixReference::coi(qint64 id) const
{
    // The id must have a row: for an unknown one value() gives 0, the place of the first animal.
    const int at = m_place.value(id);
    return m_matrix[at][at] - 1.0;
}

double MatrixReference::additive(qint64 first, qint64 second) const
{
    return m_matrix[m_place.value(first)][m_place.value(second)];
}

std::vector<ParentLink> randomRegister(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    std::vector<qint64> ids(size);
    std::iota(ids.begin(), ids.end(), qint64(1));
    std::shuffle(ids.begin(), ids.end(), random);
    std::vector<ParentLink> links;
    const int founders = std::max(2, size / 10);
    for (int made = 0; made < size; ++made) {
        ParentLink link{ids[made], 0, 0, made % 2 ? u"f"_s : u"m"_s, u"A%1"_s.arg(ids[made])};
        if (made >= founders) {
            // Mostly recent parents, so lines run deep and cross often.
            const auto recent = [&] {
                const int from = std::max(0, made - 30);
                return ids[from + int(random.bounded(made - from))];
            };
            // Of 20 kinds, 0 leaves the sire unknown, 1 the dam, 2 makes both the same animal and
            // 3 names a dam without a row, as long as the register has fewer than 100000 animals.
            const quint32 kind = random.bounded(20);
            link.sireId = kind == 0 ? 0 : recent();
            link.damId = kind == 1 ? 0 : kind == 2 ? link.sireId : kind == 3 ? 100000 : recent();
        }
        links.push_back(link);
    }
    return links;
}
