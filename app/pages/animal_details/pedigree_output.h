#pragma once

#include <QCoroTask>
#include <QString>

// Where pedigrees go and how they are shown, shared by the editor's pedigrees and those of
// planned litters.

// The "pedigrees" folder of the documents folder. Throws PedigreeFileError when the system names
// no documents folder.
QString pedigreeFolder();

// Asks the system to open the file at path in its default viewer; throws when it refuses or
// offers no program to open files with.
QCoro::Task<> openWithSystem(QString path);
