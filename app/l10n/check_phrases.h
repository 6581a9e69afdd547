#pragma once

#include <QLocale>
#include <QString>

// The texts of the register check in the application's four languages. Phrases about one animal
// agree with its sex where a language needs it ("her dam", "née"); %1, %2… are filled in by the
// caller in the order each phrase's comment in check_phrases.cpp gives.
enum class CheckPhrase
{
    Title,
    Checking,
    NoProblems,
    CheckFailed,
    OpenFailed,
    HeadingWithCount,
    DatePattern,

    GroupParentBornLater,
    GroupParentSex,
    GroupLoop,
    GroupMissingParent,
    GroupDuplicate,
    GroupMissingFile,
    GroupStrayValue,
    GroupUnreadable,

    BornBeforeSire,
    BornBeforeDam,
    BornWithSire,
    BornWithDam,
    SireRecordedAs,
    DamRecordedAs,
    SexFemale,
    SexMale,
    SexUnknown,
    OwnAncestor,
    SireNotInRegister,
    DamNotInRegister,
    SameNameAndBirth,
    NumberedName,
    PhotoMissing,
    PedigreeMissing,
    ValueOfDeletedField,
    ValueOfOtherBreed,
    NoBreed,
    NumberedBreed,
    UnreadableAnimals,
};

// Whose sex a phrase agrees with.
enum class PhraseForm
{
    Female,
    Male,
    Unknown,
};

// The phrase in locale's language, English for a language without its own.
QString checkPhrase(CheckPhrase phrase, const QLocale &locale = QLocale(),
                    PhraseForm form = PhraseForm::Unknown);
