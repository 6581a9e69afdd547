#pragma once

#include "inbreeding/inbreeding_register.h"

#include "database/parent_links.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Every animal's parent links from the database file, opened for reading only: it must be a
// Kestrova database of this schema version and pass SQLite's quick check. Throws an exception
// whose what() says what is wrong with the file.
std::vector<ParentLink> readRegisterFile(const QString &path);

// The register as CSV (RFC 4180, UTF-8, "\r\n" line ends), a header line and one line an
// animal by id: id, name, coi, coi_5gen, completeness_5gen, ancestor_loss_5gen, note. The
// coefficients are fractions with 6 decimals, empty for an animal on or below a loop.
QByteArray registerCsv(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links);

// One line for each loop: its animals by id and name.
QStringList loopLines(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links);

// The planned litter: its COI on the first line, then CSV of the common ancestors, largest
// contribution first (id, name, contribution, sire_generations, dam_generations). Where the
// paths over all generations are too many to follow, the ancestors are those of the last
// generations and warning says so. Throws InbreedingError for an id without a row.
QByteArray matingReport(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links,
                        qint64 sireId, qint64 damId, QString &warning);
