#pragma once

#include "standard_folders.h"

// The folders as the operating system reports them.
class SystemStandardFolders final : public StandardFolders
{
public:
    QString documentsFolder() const override;
    QString applicationSupportFolder() const override;
};
