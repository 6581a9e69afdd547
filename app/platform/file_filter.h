#pragma once

#include <QString>
#include <QStringList>

// One entry of an open dialog's list of file types: the name the dialog shows, exactly as given,
// and the patterns of the files it lets the user choose ("*.png").
struct FileFilter
{
    QString name;
    QStringList patterns;

    bool operator==(const FileFilter &) const = default;
};
