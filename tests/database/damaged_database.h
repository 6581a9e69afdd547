#pragma once

#include <QString>

// Writes at file a database of schema version 1 whose Animals table (300 animals, several pages)
// has one damaged page, as a disk fault leaves it: a byte flipped in the leaf page that holds
// the last animals, so that its first cell points outside the page. SQLite still opens the file
// and reads the animals of the other pages. Failures throw std::runtime_error.
void writeDamagedDatabase(const QString &file);
