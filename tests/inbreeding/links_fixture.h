#pragma once

#include "database/parent_links.h"

#include <QStringList>

#include <vector>

// Parent links written as "id:sireId:damId", optionally ":sex" (the sex code, "u" when left
// out). Names are "A" and the id.
std::vector<ParentLink> linksFrom(const QStringList &descriptions);
