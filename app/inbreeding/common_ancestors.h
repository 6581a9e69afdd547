#pragma once

#include <QtGlobal>

#include <vector>

struct Ancestry;

// A common ancestor of a litter's sire and dam, by its local number in the Ancestry.
struct AncestorContribution
{
    int local = 0;
    double contribution = 0;
};

// Each common ancestor's part of the litter's COI, by Wright's paths: the sum over every pair
// of paths, one up from the sire and one up from the dam, that meet only in the ancestor, of
// (1/2)^(n1 + n2 + 1) × (1 + F_A). The path pairs are followed together, each step taking the
// younger end a generation further, so pairs that share a start are summed once rather than
// listed; the parts add up to the litter's COI. Largest first.
//
// In a long, closed line the pairs can grow beyond counting; after maxSteps steps (about a
// second) this throws InbreedingError (tooManyPaths) rather than keep the caller waiting.
std::vector<AncestorContribution> commonAncestors(const Ancestry &ancestry,
                                                  qint64 maxSteps = 4'000'000);
