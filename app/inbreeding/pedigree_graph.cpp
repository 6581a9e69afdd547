#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <numeric>

namespace {

char sexLetter(const QString &sex)
{
    return sex.isEmpty() ? char(0) : sex.at(0).toLatin1();
}

// Sorted ids without gaps.
bool areConsecutive(const std::vector<qint64> &ids)
{
    return ids.empty() || ids.back() - ids.front() == qint64(ids.size()) - 1;
}

} // namespace

PedigreeGraph::PedigreeGraph(const std::vector<ParentLink> &links)
{
    std::vector<int> byId(links.size());
    std::iota(byId.begin(), byId.end(), 0);
    if (!std::is_sorted(links.begin(), links.end(),
                        [](const ParentLink &a, const ParentLink &b) { return a.id < b.id; })) {
        std::stable_sort(byId.begin(), byId.end(),
                         [&links](int a, int b) { return links[a].id < links[b].id; });
    }
    m_ids.reserve(links.size());
    m_sireIds.reserve(links.size());
    m_damIds.reserve(links.size());
    m_sexes.reserve(links.size());
    for (const int at : byId) {
        const ParentLink &link = links[at];
        // Ids are a table's primary key; should a list hold one twice, its first link counts.
        if (!m_ids.empty() && m_ids.back() == link.id)
            continue;
        m_ids.push_back(link.id);
        m_sireIds.push_back(link.sireId);
        m_damIds.push_back(link.damId);
        m_sexes.push_back(sexLetter(link.sex));
    }
    m_consecutive = areConsecutive(m_ids);
    m_sires.resize(m_ids.size());
    m_dams.resize(m_ids.size());
    for (int index = 0; index < size(); ++index) {
        m_sires[index] = indexOf(m_sireIds[index]);
        m_dams[index] = indexOf(m_damIds[index]);
    }
}

int PedigreeGraph::indexOf(qint64 id) const
{
    // Row ids are mostly 1, 2, 3…: then the index is the id's distance from the first.
    if (m_consecutive) {
        const qint64 offset = m_ids.empty() ? -1 : id - m_ids.front();
        return offset >= 0 && offset < qint64(m_ids.size()) ? int(offset) : none;
    }
    // 0 is "no parent recorded"; row ids start at 1, but a hand-made file may hold a 0.
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end() || *found != id)
        return none;
    return static_cast<int>(found - m_ids.begin());
}

void PedigreeGraph::setParents(int index, qint64 sireId, qint64 damId)
{
    m_sireIds[index] = sireId;
    m_damIds[index] = damId;
    m_sires[index] = indexOf(sireId);
    m_dams[index] = indexOf(damId);
}

int PedigreeGraph::add(const ParentLink &link)
{
    const auto place = std::lower_bound(m_ids.begin(), m_ids.end(), link.id);
    const auto index = static_cast<int>(place - m_ids.begin());
    if (place != m_ids.end() && *place == link.id) {
        setParents(index, link.sireId, link.damId);
        return index;
    }
    m_ids.insert(place, link.id);
    m_sireIds.insert(m_sireIds.begin() + index, link.sireId);
    m_damIds.insert(m_damIds.begin() + index, link.damId);
    m_sexes.insert(m_sexes.begin() + index, sexLetter(link.sex));
    m_consecutive = areConsecutive(m_ids);
    m_sires.resize(m_ids.size());
    m_dams.resize(m_ids.size());
    // Indices behind the new one moved, and parents recorded without a row may now have one.
    for (int at = 0; at < size(); ++at) {
        m_sires[at] = indexOf(m_sireIds[at]);
        m_dams[at] = indexOf(m_damIds[at]);
    }
    return index;
}
