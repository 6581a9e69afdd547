#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The kinds of problem the register check finds, in the order the findings are grouped.
enum class FindingKind
{
    ParentBornLater,
    ParentSex,
    Loop,
    MissingParent,
    Duplicate,
    MissingFile,
    StrayValue,
    Unreadable,
};

// An animal as a finding names it.
struct FindingAnimal
{
    qint64 id = 0;
    QString name;
    // The stored sex code: "m", "f", "u", or whatever an import left there.
    QString sex;
    QDate dateOfBirth;

    friend bool operator==(const FindingAnimal &, const FindingAnimal &) = default;
};

enum class ParentRole
{
    Sire,
    Dam,
};

enum class FileRole
{
    Photo,
    Pedigree,
};

// One problem in the register. animals.front() is the animal the finding is about, which a page
// opens; the other members are filled in as the kind needs them.
struct Finding
{
    FindingKind kind = FindingKind::ParentBornLater;
    // ParentBornLater, ParentSex: the animal and its parent. Loop: the animals of the loop, each
    // a parent of the one before, the first also a parent of the last. Duplicate: the animals
    // that look alike, in id order. MissingParent, MissingFile, StrayValue: the animal alone.
    // Unreadable: none.
    std::vector<FindingAnimal> animals;
    ParentRole parent = ParentRole::Sire;
    // MissingParent: the id that no row has. StrayValue: the field's id. Unreadable: how many
    // animals could not be read.
    qint64 number = 0;
    FileRole file = FileRole::Photo;
    // MissingFile: the stored path.
    QString path;
    // Unreadable: what was wrong with the first row left out.
    QString problem;
    // StrayValue of a field that still exists: its name and breed, and the animal's breed. A
    // breed is its name, or empty with its id in the matching *BreedId, or neither when none.
    bool fieldExists = false;
    QString fieldName;
    QString fieldBreed;
    qint64 fieldBreedId = 0;
    QString animalBreed;
    qint64 animalBreedId = 0;
};

// What one run of the check found, grouped by kind in FindingKind's order.
struct RegisterFindings
{
    std::vector<Finding> findings;

    bool isEmpty() const { return findings.empty(); }
};
