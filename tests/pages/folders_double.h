#pragma once

#include "platform/standard_folders.h"

#include <QString>

#include <utility>

// Stands in for the user's folders, so that what a page offers or writes lands in the test's own
// temporary folder. The application's own folder stays empty unless a test gives one.
class FoldersDouble final : public StandardFolders
{
public:
    FoldersDouble() = default;
    explicit FoldersDouble(QString documentsFolder, QString applicationSupportFolder = {})
        : documents(std::move(documentsFolder)),
          applicationSupport(std::move(applicationSupportFolder))
    {}

    QString documents;
    QString applicationSupport;

    QString documentsFolder() const override { return documents; }
    QString applicationSupportFolder() const override { return applicationSupport; }
};
