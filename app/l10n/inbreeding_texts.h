#pragma once

#include <QString>

// The texts of the inbreeding figures (the animal editor's section, the Trial Mating page, the
// animal list's coefficient), in the language of the default QLocale, which start-up sets to
// the chosen language.
struct InbreedingTexts
{
    QString trialMating;
    QString sireLabel;
    QString damLabel;
    QString chooseParents;
    QString litterCoi;
    QString animalCoi;
    QString allGenerations;
    QString fiveGenerations;
    QString completeness;
    QString relationship;
    QString commonAncestors;
    QString noCommonAncestors;
    // %1 the number of generations.
    QString ancestorsLimited;
    QString details;
    QString close;
    QString computing;
    QString printPedigree;
    // %1 the sire's name, %2 the dam's.
    QString plannedLitterHeading;
    QString plannedLitter;
    // %1 the name of the animal on the loop.
    QString ownAncestor;
    QString pedigreeSavedTo;
    QString errorGeneratingPedigree;
    QString errorComputing;
    QString errorOpeningPedigree;
    QString errorLoadingAnimal;
    QString sortByCoi;
    // %1 the coefficient as a percentage.
    QString coiInList;

    // The texts of the language of QLocale(); English for any other.
    static const InbreedingTexts &current();
};

// A fraction 0…1 as a percentage with two decimals, in the default QLocale: "12.50 %".
QString percentText(double fraction);
