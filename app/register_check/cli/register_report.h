#pragma once

#include <QCoroTask>
#include <QString>

// The register check's findings in the database file at databaseFile, as text grouped under
// headings with counts, in English; empty when nothing is found. The file is read only: a file
// that is no Kestrova database of this version, or is damaged, is refused with PedigreeError
// before anything of it is read as a register.
QCoro::Task<QString> registerReport(QString databaseFile);
