#pragma once

// What the animal list is sorted by.
enum class AnimalSortKey
{
    Name,
    DateOfBirth,
    // The coefficient of inbreeding; animals without one come last in either direction.
    Coi,
};

// The sort key and direction of the animal list; by name, ascending, at first.
struct AnimalOrder
{
    AnimalSortKey key = AnimalSortKey::Name;
    bool ascending = true;

    // The order after the user chose `chosen` in the sort menu: the current key flips the
    // direction, another key becomes the key, ascending (the coefficient descending: the most
    // inbred first).
    AnimalOrder afterChoosing(AnimalSortKey chosen) const;

    friend bool operator==(const AnimalOrder &, const AnimalOrder &) = default;
};
