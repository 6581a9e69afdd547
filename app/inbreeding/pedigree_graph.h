#pragma once

#include "database/parent_links.h"

#include <vector>

// The register's parent links over dense indices 0…size()-1 (by ascending id), the shape every
// computation works on. Only ids, parents and sex are kept: names stay with whoever shows them.
// A register keeps it as long as it lives, so it holds a parent's id only where no row has it,
// and the ids themselves only when they are not consecutive.
class PedigreeGraph
{
public:
    static constexpr int none = -1;

    PedigreeGraph() = default;
    explicit PedigreeGraph(const std::vector<ParentLink> &links);

    int size() const { return static_cast<int>(m_sires.size()); }
    // The index of the animal with this id, or none when no row has it.
    int indexOf(qint64 id) const;
    qint64 id(int index) const { return m_ids.empty() ? m_firstId + index : m_ids[index]; }
    // The parents' indices; none when no parent is recorded or no row has the recorded id.
    int sire(int index) const { return m_sires[index]; }
    int dam(int index) const { return m_dams[index]; }
    // The parent ids as stored, whether or not a row has them.
    qint64 sireId(int index) const;
    qint64 damId(int index) const;
    // The stored sex code's first letter ('m', 'f', 'u'; 0 when empty).
    char sex(int index) const { return m_sexes[index]; }

    // Gives the animal at index the parents with these ids, as an edit stores them.
    void setParents(int index, qint64 sireId, qint64 damId);
    // Adds an animal; its index is its place by id, so animals after it move up by one. Yields
    // its index. An id already present has its parents replaced instead.
    int add(const ParentLink &link);

private:
    // Parent ids recorded for an animal that no row has (0 where the parent has a row or none
    // is recorded).
    struct WithoutRow
    {
        int index = 0;
        qint64 sireId = 0;
        qint64 damId = 0;
    };

    // Builds everything from the links, taken in the order of byId (ascending ids, no repeats).
    void build(const std::vector<ParentLink> &links, const std::vector<int> &byId);
    void resolveParents(int index, qint64 sireId, qint64 damId);
    const WithoutRow *withoutRow(int index) const;

    // Empty while the ids are consecutive from m_firstId.
    std::vector<qint64> m_ids;
    qint64 m_firstId = 0;
    std::vector<int> m_sires;
    std::vector<int> m_dams;
    std::vector<char> m_sexes;
    // By ascending index.
    std::vector<WithoutRow> m_withoutRow;
};
