#pragma once

#include <QString>

#include <vector>

class SqliteConnection;

// One animal as the inbreeding computation sees it: who it is and whom its row names as
// parents. A parent id is kept as stored (0 when none is recorded), even when no row has it.
struct ParentLink
{
    qint64 id = 0;
    qint64 sireId = 0;
    qint64 damId = 0;
    // The stored sex code: "m", "f" or "u".
    QString sex;
    QString name;

    friend bool operator==(const ParentLink &, const ParentLink &) = default;
};

// Every animal's parent link, by ascending id. A sireId or damId that is not an integer counts as
// none recorded. Runs on the database worker; reads the columns directly, since a register of
// hundreds of thousands of animals is read on every full computation.
std::vector<ParentLink> readParentLinks(SqliteConnection &connection);

// Every animal's id and recorded parent ids, by ascending id, without its name and sex: what the
// coefficients of a whole register need, in a fraction of the memory of readParentLinks().
std::vector<ParentLink> readParentIds(SqliteConnection &connection);
