/*
 * Asks QStandardPaths for both folders; a returned path need not exist yet, and is empty when
 * undetermined.
 */
#include "system_standard_folders.h"

#include <QStandardPaths>

QString SystemStandardFolders::documentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString SystemStandardFolders::applicationSupportFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}
