#pragma once

// What the animal list is sorted by.
enum class AnimalSortKey
{
    Name,
    DateOfBirth,
};

// The sort key and direction of the animal list; by name, ascending, at first.
struct AnimalOrder
{
    AnimalSortKey key = AnimalSortKey::Name;
    bool ascending = true;

    // The order after the user chose `chosen` in the sort menu: the current key flips the
    // direction, another key becomes the key, ascending.
    AnimalOrder afterChoosing(AnimalSortKey chosen) const;

    friend bool operator==(const AnimalOrder &, const AnimalOrder &) = default;
};
