#pragma once

#include "database/models/animal.h"
#include "register_list/animal_order.h"
#include "register_list/folded_names.h"
#include "text/search_folding.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One load of the animal list: the records in the database's order and what filtering and
// sorting need of them, worked out once per load rather than on every keystroke: each name
// lower-cased (and folded, for the search blind to accents), and the positions of the records in
// each of the four orders. The records are kept in a compact form (a large register would
// otherwise hold more in empty optional fields and path texts than in names) and made whole again
// when one is asked for. Never changed once built, so it may be built on another thread and
// shared.
class AnimalStore final
{
public:
    // Heavy for a large register: build it off the UI thread.
    static std::shared_ptr<const AnimalStore> build(std::vector<Animal> animals);

    int size() const { return int(_listed.size()); }
    Animal animal(int index) const;
    std::optional<qint64> id(int index) const;
    const QString &name(int index) const { return _listed[size_t(index)].name; }
    const QString &sex(int index) const;
    const QDateTime &dateOfBirth(int index) const { return _listed[size_t(index)].dateOfBirth; }
    // The photo's path, or an empty text.
    const QString &photoPath(int index) const { return text(_listed[size_t(index)], HasPhoto); }
    // For each record in the database's order, whether its name is found by `search`.
    std::vector<bool> namesFoundBy(const NameSearch &search) const;
    // Every record's index in that order. Records that compare equal keep the database's
    // order in either direction.
    std::vector<int> ordered(AnimalOrder order) const;

private:
    // What each record holds besides its integers, one bit each in Listed::present.
    enum Present : quint8
    {
        HasId = 1,
        HasSire = 2,
        HasDam = 4,
        HasBreed = 8,
        HasPhoto = 16,
        HasPedigree = 32,
        // The record's sex code is one of its texts rather than one of the shared codes.
        HasOwnSex = 64,
    };

    struct Listed
    {
        QString name;
        QDateTime dateOfBirth;
        qint64 id;
        qint64 sireId;
        qint64 damId;
        qint64 breedId;
        // Where the record's texts begin in _texts: its photo path, its pedigree path and its
        // own sex code, those it has, in that order.
        quint32 texts;
        // Where the code lies in _sexes.
        quint8 sex;
        quint8 present;
    };
    // 72 bytes a record keeps the list of 100,000 animals within its memory: records held as
    // Animal took 11 MB more (bench/README.md).
    static_assert(sizeof(Listed) == 72);

    // Takes over the names, paths and codes of `animals`; leaves their dates of birth.
    void list(std::vector<Animal> &animals);
    void sortByName();
    void sortByBirth(const std::vector<Animal> &animals);
    // The record's text of that kind, or the empty text when it has none.
    const QString &text(const Listed &listed, Present which) const;

    std::vector<Listed> _listed;
    // The records' paths and unusual sex codes.
    std::vector<QString> _texts;
    // The sex codes most records share, each once; at most 256 of them.
    std::vector<QString> _sexes;
    FoldedNames _lowerCased;
    // The names folded for a search blind to accents; none while every name is ASCII, whose
    // folded names are the lower-cased ones.
    std::optional<FoldedNames> _folded;
    // The ascending orders, each with whether a record compares equal to the one before it, from
    // which the descending order is worked out when asked for.
    std::vector<int> _byName;
    std::vector<bool> _nameTies;
    std::vector<int> _byBirth;
    std::vector<bool> _birthTies;
};
