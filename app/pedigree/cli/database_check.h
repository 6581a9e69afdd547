#pragma once

#include <QCoroTask>
#include <QString>

class DatabaseHelper;

// Opening a file as a database brings it to the application's schema, creating tables in it if
// need be; so before it is opened, the file must be an SQLite database of this application's
// schema version. Throws PedigreeError that says what the file is instead: missing, a folder,
// unreadable, no Kestrova database, or one made by a newer version of Kestrova.
void checkIsKestrovaDatabase(const QString &path);

// A damaged page can make ancestors look unrecorded without any read failing, so a pedigree is
// written only from a file that SQLite's quick check finds sound. Throws PedigreeError with
// what the check found.
QCoro::Task<> checkIsUndamaged(DatabaseHelper &helper, QString path);
