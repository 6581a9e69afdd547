/*
 * Turns parent links keyed by row id into arrays of parent indices, so that a computation can step
 * from an animal to its parents without looking ids up. Construction and add() both go through
 * build(), which settles the ids first and then resolves each animal's parents through indexOf().
 * A parent id that no row has goes into a side list, from which sireId() and damId() recover it.
 */
#include "inbreeding/pedigree_graph.h"

#include <algorithm>
#include <numeric>

namespace {

char sexLetter(const QString &sex)
{
    return sex.isEmpty() ? char(0) : sex.at(0).toLatin1();
}

} // namespace

// Sorts positions rather than the links themselves, and skips the sort when the links already
// ascend. Ids 3, 1, 3 give positions 1, 0, 2 and, once the repeat is dropped, 1, 0.
PedigreeGraph::PedigreeGraph(const std::vector<ParentLink> &links)
{
    std::vector<int> byId(links.size());
    std::iota(byId.begin(), byId.end(), 0);
    if (!std::is_sorted(links.begin(), links.end(),
                        [](const ParentLink &a, const ParentLink &b) { return a.id < b.id; })) {
        // Stable, so that of two links with one id the earlier stays in front, which is the one
        // std::unique keeps.
        std::stable_sort(byId.begin(), byId.end(),
                         [&links](int a, int b) { return links[a].id < links[b].id; });
    }
    // Ids are a table's primary key; should a list hold one twice, its first link counts.
    byId.erase(std::unique(byId.begin(), byId.end(),
                           [&links](int a, int b) { return links[a].id == links[b].id; }),
               byId.end());
    build(links, byId);
}

void PedigreeGraph::build(const std::vector<ParentLink> &links, const std::vector<int> &byId)
{
    const auto count = byId.size();
    m_ids.clear();
    m_firstId = byId.empty() ? 0 : links[byId.front()].id;
    // Row ids are mostly 1, 2, 3…: then an index is the id's distance from the first.
    if (!byId.empty() && links[byId.back()].id - m_firstId != qint64(count) - 1) {
        // Reached when the ids have a gap: 5, 6, 8 spans 3 where three consecutive ids span 2. The
        // test relies on ids without repeats, as 5, 5, 7 would pass for consecutive.
        m_ids.reserve(count);
        for (const int at : byId)
            m_ids.push_back(links[at].id);
    }
    m_sexes.resize(count);
    // Sized before the loop, because indexOf() checks offsets against size(), which is the length
    // of m_sires.
    m_sires.assign(count, none);
    m_dams.assign(count, none);
    m_withoutRow.clear();
    for (std::size_t index = 0; index < count; ++index) {
        const ParentLink &link = links[byId[index]];
        m_sexes[index] = sexLetter(link.sex);
        resolveParents(int(index), link.sireId, link.damId);
    }
}

void PedigreeGraph::resolveParents(int index, qint64 sireId, qint64 damId)
{
    m_sires[index] = indexOf(sireId);
    m_dams[index] = indexOf(damId);
    const qint64 sireWithoutRow = m_sires[index] == none ? sireId : 0;
    const qint64 damWithoutRow = m_dams[index] == none ? damId : 0;
    const auto place =
        std::lower_bound(m_withoutRow.begin(), m_withoutRow.end(), index,
                         [](const WithoutRow &entry, int wanted) { return entry.index < wanted; });
    const bool listed = place != m_withoutRow.end() && place->index == index;
    // Without this removal, an animal whose parents were cleared would go on reporting the old
    // ids.
    if (sireWithoutRow == 0 && damWithoutRow == 0) {
        if (listed)
            m_withoutRow.erase(place);
    } else if (listed) {
        *place = {index, sireWithoutRow, damWithoutRow};
    } else {
        m_withoutRow.insert(place, {index, sireWithoutRow, damWithoutRow});
    }
}

const PedigreeGraph::WithoutRow *PedigreeGraph::withoutRow(int index) const
{
    const auto place =
        std::lower_bound(m_withoutRow.begin(), m_withoutRow.end(), index,
                         [](const WithoutRow &entry, int wanted) { return entry.index < wanted; });
    // The pointer leads into m_withoutRow, so it holds only until that list next changes.
    return place != m_withoutRow.end() && place->index == index ? &*place : nullptr;
}

qint64 PedigreeGraph::sireId(int index) const
{
    if (m_sires[index] != none)
        return id(m_sires[index]);
    const WithoutRow *entry = withoutRow(index);
    return entry ? entry->sireId : 0;
}

qint64 PedigreeGraph::damId(int index) const
{
    if (m_dams[index] != none)
        return id(m_dams[index]);
    const WithoutRow *entry = withoutRow(index);
    return entry ? entry->damId : 0;
}

int PedigreeGraph::indexOf(qint64 id) const
{
    if (m_ids.empty()) {
        // With first id 5 and three animals, id 7 gives offset 2, while 4 and 8 give -1 and 3 and
        // so none. The range is checked in 64 bits, before the cast to int.
        const qint64 offset = size() == 0 ? -1 : id - m_firstId;
        return offset >= 0 && offset < qint64(size()) ? int(offset) : none;
    }
    // 0 is "no parent recorded"; row ids start at 1, but a hand-made file may hold a 0.
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end() || *found != id)
        return none;
    return static_cast<int>(found - m_ids.begin());
}

void PedigreeGraph::setParents(int index, qint64 sireId, qint64 damId)
{
    resolveParents(index, sireId, damId);
}

int PedigreeGraph::add(const ParentLink &link)
{
    std::vector<ParentLink> links;
    links.reserve(std::size_t(size()) + 1);
    // Takes the parents as stored ids, not indices, so that build() can resolve them anew once the
    // indices have moved.
    for (int index = 0; index < size(); ++index)
        links.push_back({id(index), sireId(index), damId(index), {}, {}});
    const auto place =
        std::lower_bound(links.begin(), links.end(), link.id,
                         [](const ParentLink &entry, qint64 wanted) { return entry.id < wanted; });
    const auto index = static_cast<int>(place - links.begin());
    if (place != links.end() && place->id == link.id) {
        setParents(index, link.sireId, link.damId);
        return index;
    }
    // Indices behind the new one move, and parents recorded without a row may now have one.
    std::vector<char> sexes = std::move(m_sexes);
    sexes.insert(sexes.begin() + index, sexLetter(link.sex));
    links.insert(place, {link.id, link.sireId, link.damId, {}, {}});
    std::vector<int> byId(links.size());
    std::iota(byId.begin(), byId.end(), 0);
    build(links, byId);
    // Replaces the zero letters that build() made from the links' empty sex fields.
    m_sexes = std::move(sexes);
    return index;
}
