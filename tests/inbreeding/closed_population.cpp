/*
 * Breeds a pedigree that depends only on the settings, the seed and the number of animals. Two
 * pools, one per sex, hold a list of ids for each generation; each round picks breeders from the
 * last two lists, opens a new list in both pools and fills it. Every draw comes from one generator
 * in a fixed order, so an added or moved draw changes all later animals of a seed.
 */
#include "closed_population.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

std::vector<ParentLink> ClosedPopulation::bred(quint32 seed, int animals) const
{
    QRandomGenerator random(seed);
    std::vector<ParentLink> links;
    links.reserve(size_t(animals));
    std::vector<std::vector<qint64>> males(1);
    std::vector<std::vector<qint64>> females(1);
    const auto add = [&links](qint64 sire, qint64 dam, bool male) {
        const qint64 id = qint64(links.size()) + 1;
        links.push_back({id, sire, dam, male ? u"m"_s : u"f"_s, u"A%1"_s.arg(id)});
        return id;
    };
    for (int founder = 0; founder < founders; ++founder) {
        const bool male = founder % 2 == 0;
        (male ? males : females)[0].push_back(add(0, 0, male));
    }
    // Breeders of a generation, from the last two.
    const auto choose = [&random](const std::vector<std::vector<qint64>> &pool, int count) {
        // Drawn with replacement, so an animal can be picked twice and then has a larger share of
        // the generation.
        std::vector<qint64> candidates = pool.back();
        if (pool.size() > 1)
            candidates.insert(candidates.end(), pool[pool.size() - 2].begin(),
                              pool[pool.size() - 2].end());
        std::vector<qint64> chosen;
        for (int at = 0; at < count; ++at)
            chosen.push_back(candidates[random.bounded(int(candidates.size()))]);
        return chosen;
    };
    while (int(links.size()) < animals) {
        const std::vector<qint64> sires = choose(males, siresPerGeneration);
        const std::vector<qint64> dams = choose(females, damsPerGeneration);
        // Opened only after both choices, since choose() reads the last list as the newest
        // finished generation.
        males.emplace_back();
        females.emplace_back();
        for (int born = 0; born < bornPerGeneration && int(links.size()) < animals; ++born) {
            qint64 sire = sires[random.bounded(int(sires.size()))];
            // The outsider gets a row but joins no pool, so it has this one offspring. The + 1
            // keeps a row for that offspring: of 400 animals, number 399 can be an outsider,
            // number 400 cannot.
            if (random.bounded(outcrossEvery) == 0 && int(links.size()) + 1 < animals)
                sire = add(0, 0, true);
            const bool male = random.bounded(2) == 0;
            (male ? males : females)
                .back()
                .push_back(add(sire, dams[random.bounded(int(dams.size()))], male));
        }
    }
    return links;
}
