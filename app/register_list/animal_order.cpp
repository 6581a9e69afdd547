/*
 * Works out the list order that follows a menu choice.
 */
#include "animal_order.h"

AnimalOrder AnimalOrder::afterChoosing(AnimalSortKey chosen) const
{
    if (chosen == key)
        return {key, !ascending};
    return {chosen, chosen != AnimalSortKey::Coi};
}
