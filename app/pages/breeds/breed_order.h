#pragma once

#include "database/models/breed.h"

#include <QList>

#include <vector>

// The breeds as the breed list and the animal editor offer them: by name in UTF-16 code units,
// so every upper-case letter comes before every lower-case one; equal names keep their order.
QList<Breed> breedsByName(std::vector<Breed> breeds);
