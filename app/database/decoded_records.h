#pragma once

#include <QString>

#include <optional>
#include <vector>

// The records of a whole table: those whose rows could be read, in the table's order, and a
// count of the rows left out because a value had the wrong kind.
template <typename Record> struct DecodedRecords
{
    std::vector<Record> records;
    qsizetype unreadable = 0;
    // What was wrong with the first row left out.
    std::optional<QString> firstError;
};
