#pragma once

#include "database/register_counts.h"

#include <QString>

// "3 animals, 1 breed, 2 custom fields, 5 custom field values": a register's counts as the
// window and kestrova-backup show them.
QString countsText(const RegisterCounts &counts);
