#pragma once

#include "database/parent_links.h"

#include <QtGlobal>

#include <vector>

// How a closed population is bred: a few founders, then generations whose sires and dams are
// drawn from the two generations before, now and then a sire of unknown parentage. Every late
// animal descends from nearly every breeder before it, and breeders leave the kinship table
// while later ones enter.
struct ClosedPopulation
{
    int founders = 6;
    int bornPerGeneration = 25;
    int siresPerGeneration = 3;
    int damsPerGeneration = 8;
    // One litter in this many has a sire from outside the population.
    int outcrossEvery = 15;

    // `animals` animals bred so, the same ones for the same seed; ids from 1, names "A" and the id.
    std::vector<ParentLink> bred(quint32 seed, int animals) const;
};
