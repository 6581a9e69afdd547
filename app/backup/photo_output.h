#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

// Where a restore writes the photos it copies: new files only, never over an existing one.
// Tests put a file layer in its place that fails as a full disk does.
class PhotoOutput
{
public:
    virtual ~PhotoOutput() = default;

    // A new file at path, open for writing; throws BackupError when it cannot be created
    // (also when a file is there already).
    virtual std::unique_ptr<QIODevice> create(const QString &path) = 0;

    // Plain files on disk.
    static PhotoOutput &files();
};
