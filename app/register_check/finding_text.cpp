/*
 * Turns findings into sentences and group headings in the language of a locale. findingText()
 * chooses by kind, leaves the longer cases to helpers and fills the placeholders of a phrase from
 * checkPhrase(); findingHeading() does so for a group's title and count. Phrasing carries the
 * locale through the helpers and derives the phrase form from an animal's sex. The helpers read a
 * finding's animals by position, so their order and minimum number are part of what a finding must
 * supply.
 */
#include "finding_text.h"

#include "l10n/check_phrases.h"

#include <QStringList>

namespace {

// The codes are matched exactly: "f" and "m" count, while "F", an empty text or anything else
// gives Unknown.
PhraseForm formOf(const QString &sex)
{
    if (sex == QLatin1StringView("f"))
        return PhraseForm::Female;
    if (sex == QLatin1StringView("m"))
        return PhraseForm::Male;
    return PhraseForm::Unknown;
}

class Phrasing
{
public:
    explicit Phrasing(const QLocale &locale) : m_locale(locale) {}

    // The form follows the sex of the animal the sentence is about, not that of a parent it
    // mentions.
    QString phrase(CheckPhrase phrase, const FindingAnimal &about) const
    {
        return checkPhrase(phrase, m_locale, formOf(about.sex));
    }
    QString phrase(CheckPhrase phrase) const { return checkPhrase(phrase, m_locale); }

    QString date(const QDate &date) const
    {
        // The pattern is looked up as a phrase too, so it can differ from language to language.
        return m_locale.toString(date, phrase(CheckPhrase::DatePattern));
    }

    QString sex(const QString &code) const
    {
        switch (formOf(code)) {
        case PhraseForm::Female:
            return phrase(CheckPhrase::SexFemale);
        case PhraseForm::Male:
            return phrase(CheckPhrase::SexMale);
        case PhraseForm::Unknown:
            break;
        }
        return phrase(CheckPhrase::SexUnknown);
    }

    // A name wins over the number. With an empty name, id 7 gives the numbered phrase with "7",
    // and id 0 stands for no breed at all.
    QString breed(const QString &name, qint64 id) const
    {
        if (!name.isEmpty())
            return name;
        return id != 0 ? phrase(CheckPhrase::NumberedBreed).arg(QString::number(id))
                       : phrase(CheckPhrase::NoBreed);
    }

private:
    QLocale m_locale;
};

// Needs two animals, the child first and the parent second. ParentSex is dealt with at the start,
// so the rest handles ParentBornLater alone.
QString parentText(const Finding &finding, const Phrasing &phrasing)
{
    const FindingAnimal &animal = finding.animals.at(0);
    const FindingAnimal &parent = finding.animals.at(1);
    const bool sire = finding.parent == ParentRole::Sire;
    if (finding.kind == FindingKind::ParentSex) {
        // One arg() call puts in all three texts, so a name that itself contains "%2" is not taken
        // for a placeholder, as it could be with chained calls.
        return phrasing
            .phrase(sire ? CheckPhrase::SireRecordedAs : CheckPhrase::DamRecordedAs, animal)
            .arg(animal.name, parent.name, phrasing.sex(parent.sex));
    }
    // A shared birth date is named once. Otherwise both are given, the child's first: a child of
    // 2020 with a sire of 2021 shows the 2020 date, then the sire's.
    if (parent.dateOfBirth == animal.dateOfBirth) {
        return phrasing.phrase(sire ? CheckPhrase::BornWithSire : CheckPhrase::BornWithDam, animal)
            .arg(animal.name, phrasing.date(animal.dateOfBirth), parent.name);
    }
    return phrasing.phrase(sire ? CheckPhrase::BornBeforeSire : CheckPhrase::BornBeforeDam, animal)
        .arg(animal.name, phrasing.date(animal.dateOfBirth), parent.name,
             phrasing.date(parent.dateOfBirth));
}

QString loopText(const Finding &finding, const Phrasing &phrasing)
{
    QStringList names;
    for (const FindingAnimal &animal : finding.animals)
        names.append(animal.name);
    // The first animal is repeated to close the circle: A, B, C reads A → B → C → A, and an animal
    // that is its own parent reads A → A.
    names.append(finding.animals.at(0).name);
    return phrasing.phrase(CheckPhrase::OwnAncestor, finding.animals.at(0))
        .arg(finding.animals.at(0).name, names.join(QStringLiteral(" → ")));
}

// The names alone would not tell the animals apart, so each carries its id. The birth date is
// taken from the first animal and stands for all of them.
QString duplicateText(const Finding &finding, const Phrasing &phrasing)
{
    QStringList names;
    for (const FindingAnimal &animal : finding.animals)
        names.append(phrasing.phrase(CheckPhrase::NumberedName)
                         .arg(animal.name, QString::number(animal.id)));
    return phrasing.phrase(CheckPhrase::SameNameAndBirth)
        .arg(names.join(QStringLiteral(", ")), phrasing.date(finding.animals.at(0).dateOfBirth));
}

QString valueText(const Finding &finding, const Phrasing &phrasing)
{
    const FindingAnimal &animal = finding.animals.at(0);
    // A deleted field has no name or breed left to show, only its number. That number is made text
    // first, because arg() would take a bare number after the name as a field width.
    if (!finding.fieldExists)
        return phrasing.phrase(CheckPhrase::ValueOfDeletedField, animal)
            .arg(animal.name, QString::number(finding.number));
    return phrasing.phrase(CheckPhrase::ValueOfOtherBreed, animal)
        .arg(animal.name, phrasing.breed(finding.animalBreed, finding.animalBreedId),
             finding.fieldName, phrasing.breed(finding.fieldBreed, finding.fieldBreedId));
}

} // namespace

QString findingText(const Finding &finding, const QLocale &locale)
{
    const Phrasing phrasing(locale);
    // There is no default case, so a compiler can warn when a new kind is left out. A new kind
    // needs an entry in headingOf() as well.
    switch (finding.kind) {
    case FindingKind::ParentBornLater:
    case FindingKind::ParentSex:
        return parentText(finding, phrasing);
    case FindingKind::Loop:
        return loopText(finding, phrasing);
    // Only the child is read from the animals; the absent parent can be shown by number alone.
    case FindingKind::MissingParent: {
        const FindingAnimal &animal = finding.animals.at(0);
        return phrasing
            .phrase(finding.parent == ParentRole::Sire ? CheckPhrase::SireNotInRegister
                                                       : CheckPhrase::DamNotInRegister,
                    animal)
            .arg(animal.name, QString::number(finding.number));
    }
    case FindingKind::Duplicate:
        return duplicateText(finding, phrasing);
    case FindingKind::MissingFile: {
        const FindingAnimal &animal = finding.animals.at(0);
        return phrasing
            .phrase(finding.file == FileRole::Photo ? CheckPhrase::PhotoMissing
                                                    : CheckPhrase::PedigreeMissing,
                    animal)
            .arg(animal.name, finding.path);
    }
    case FindingKind::StrayValue:
        return valueText(finding, phrasing);
    // This sentence is not about one animal, so the list of animals is not read and may be empty.
    case FindingKind::Unreadable:
        return phrasing.phrase(CheckPhrase::UnreadableAnimals)
            .arg(QString::number(finding.number), finding.problem);
    }
    return {};
}

namespace {

QString headingOf(FindingKind kind, const QLocale &locale)
{
    switch (kind) {
    case FindingKind::ParentBornLater:
        return checkPhrase(CheckPhrase::GroupParentBornLater, locale);
    case FindingKind::ParentSex:
        return checkPhrase(CheckPhrase::GroupParentSex, locale);
    case FindingKind::Loop:
        return checkPhrase(CheckPhrase::GroupLoop, locale);
    case FindingKind::MissingParent:
        return checkPhrase(CheckPhrase::GroupMissingParent, locale);
    case FindingKind::Duplicate:
        return checkPhrase(CheckPhrase::GroupDuplicate, locale);
    case FindingKind::MissingFile:
        return checkPhrase(CheckPhrase::GroupMissingFile, locale);
    case FindingKind::StrayValue:
        return checkPhrase(CheckPhrase::GroupStrayValue, locale);
    case FindingKind::Unreadable:
        return checkPhrase(CheckPhrase::GroupUnreadable, locale);
    }
    return {};
}

} // namespace

QString findingHeading(FindingKind kind, qsizetype count, const QLocale &locale)
{
    // The locale formats the count with its own digit grouping: 1234 reads "1,234" in English.
    return checkPhrase(CheckPhrase::HeadingWithCount, locale)
        .arg(headingOf(kind, locale), locale.toString(count));
}
