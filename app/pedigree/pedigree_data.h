#pragma once

#include "database/models/breeder_settings.h"
#include "database/row_map.h"

#include <QList>

#include <optional>

// Everything a pedigree document shows for one animal, as read from the database.
struct PedigreeData
{
    // The animal and its ancestors as many generations back as asked, as the ancestry query
    // returned them: an animal reached over several paths has one row per path.
    QList<RowMap> rows;
    // The custom field values of those animals, all fields, by display order.
    QList<RowMap> fieldRows;
    // The breeder record, when one is stored.
    std::optional<BreederSettings> settings;
    // The animal's COI, read only when the document prints it; none when it is not known.
    std::optional<double> coi = std::nullopt;
};
