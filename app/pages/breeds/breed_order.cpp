/*
 * Takes the breeds by value, moves them into a list and sorts that by name in a stable way.
 */
#include "pages/breeds/breed_order.h"

#include <algorithm>
#include <iterator>

QList<Breed> breedsByName(std::vector<Breed> breeds)
{
    QList<Breed> sorted(std::make_move_iterator(breeds.begin()),
                        std::make_move_iterator(breeds.end()));
    std::stable_sort(sorted.begin(), sorted.end(), [](const Breed &first, const Breed &second) {
        return first.name < second.name;
    });
    return sorted;
}
