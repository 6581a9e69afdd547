#pragma once

#include "platform/standard_folders.h"

#include <QString>

// Stands in for the user's folders, so that what a page offers or writes lands in the test's own
// temporary folder.
class FoldersDouble final : public StandardFolders
{
public:
    QString documents;

    QString documentsFolder() const override { return documents; }
    QString applicationSupportFolder() const override { return {}; }
};
