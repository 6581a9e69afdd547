#pragma once

#include "database/decoded_records.h"
#include "database/models/breed.h"

#include <QList>
#include <QString>

#include <optional>

// The breeds of the register as the breed list and the animal editor offer them.
struct OfferedBreeds
{
    // By name in UTF-16 code units, so every upper-case letter comes before every lower-case
    // one; equal names keep the table's order.
    QList<Breed> breeds;
    // What the page says of the rows that could not be read, when there were any.
    std::optional<QString> unreadable;
};

OfferedBreeds offeredBreeds(DecodedRecords<Breed> decoded);
