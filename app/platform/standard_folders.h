#pragma once

#include <QString>

// The user's documents folder and the application's own folders.
class StandardFolders
{
public:
    virtual ~StandardFolders() = default;

    virtual QString documentsFolder() const = 0;
    virtual QString applicationSupportFolder() const = 0;
};
