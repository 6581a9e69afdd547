/*
 * Points the database factory at a path inside a temporary directory; the path methods only build
 * strings.
 */
#include "test_folder.h"

#include "database/database_factory.h"

TestFolder::TestFolder()
{
    DatabaseFactory::setDatabasesPathForTesting(databasesPath());
}

QString TestFolder::databasesPath() const
{
    return _dir.filePath(QStringLiteral("databases"));
}

QString TestFolder::databaseFile() const
{
    return _dir.filePath(QStringLiteral("databases/pedigree.db"));
}
