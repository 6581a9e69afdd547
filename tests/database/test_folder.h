#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder that the database factory uses as its database folder while the
// object lives; it is removed afterwards.
class TestFolder
{
public:
    TestFolder();

    // The database folder: "databases" inside the temporary folder, not yet created.
    QString databasesPath() const;
    // Where the helper keeps "pedigree.db".
    QString databaseFile() const;
    QString filePath(const QString &name) const { return _dir.filePath(name); }

private:
    QTemporaryDir _dir;
};
