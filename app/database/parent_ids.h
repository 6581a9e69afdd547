#pragma once

#include "database/parent_links.h"

#include <vector>

class SqliteConnection;

// Every animal's id and recorded parent ids, by ascending id, without its name and sex: what the
// coefficients of a whole register need, in a fraction of the memory of readParentLinks() (a
// parent id that is not an integer counts as none recorded). Runs on the database worker.
std::vector<ParentLink> readParentIds(SqliteConnection &connection);
