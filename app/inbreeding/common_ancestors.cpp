#include "inbreeding/common_ancestors.h"

#include "inbreeding/ancestry.h"
#include "inbreeding/inbreeding_error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

std::vector<AncestorContribution> commonAncestors(const Ancestry &ancestry, qint64 maxSteps)
{
    std::vector<AncestorContribution> found;
    if (ancestry.sire == Ancestry::none || ancestry.dam == Ancestry::none)
        return found;
    // Waiting pairs of path ends by their younger end: the share of path pairs that reached
    // them without meeting. Shares are appended as they come and gathered per older end when
    // their younger end's turn comes, which is cheaper than a map per animal.
    std::vector<std::vector<std::pair<int, double>>> waiting(ancestry.size());
    const auto enqueue = [&waiting](int a, int b, double weight) {
        waiting[std::max(a, b)].emplace_back(std::min(a, b), weight);
    };
    enqueue(ancestry.sire, ancestry.dam, 1.0);
    std::vector<double> met(ancestry.size(), 0.0);
    qint64 steps = 0;
    std::vector<double> gathered(ancestry.size(), 0.0);
    std::vector<int> touched;
    for (int younger = std::max(ancestry.sire, ancestry.dam); younger >= 0; --younger) {
        // The shares of each older end gathered in a scratch row by older end, with the ends in
        // the order they first came: cheaper than sorting the younger end's list.
        touched.clear();
        for (const auto &[older, weight] : waiting[younger]) {
            if (gathered[older] == 0)
                touched.push_back(older);
            gathered[older] += weight;
        }
        std::vector<std::pair<int, double>>().swap(waiting[younger]);
        for (const int older : touched) {
            const double weight = gathered[older];
            gathered[older] = 0;
            if (++steps > maxSteps) {
                throw InbreedingError(InbreedingError::Reason::tooManyPaths,
                                      u"The sire's and the dam's lines meet over too many paths "
                                      "to follow over all generations; ask over fewer"_s);
            }
            if (older == younger) {
                met[younger] += weight;
                continue;
            }
            for (const int parent : {ancestry.sires[younger], ancestry.dams[younger]}) {
                if (parent != Ancestry::none)
                    enqueue(parent, older, 0.5 * weight);
            }
        }
    }
    for (int local = 0; local < ancestry.size(); ++local) {
        if (met[local] > 0)
            found.push_back({local, 0.5 * met[local] * (1.0 + ancestry.coi[local])});
    }
    std::sort(found.begin(), found.end(),
              [&ancestry](const AncestorContribution &a, const AncestorContribution &b) {
                  if (a.contribution != b.contribution)
                      return a.contribution > b.contribution;
                  return ancestry.graphIndex[a.local] < ancestry.graphIndex[b.local];
              });
    return found;
}
