/*
 * Resolves paths against the running program's folder: with the program in /opt/app,
 * "data/../fonts" becomes "/opt/app/fonts".
 */
#include "program_folder.h"

#include <QDir>
#include <QFileInfo>

QString programFolder()
{
    return QFileInfo(programFilePath()).absolutePath();
}

QString resolveAgainstProgramFolder(const QString &path)
{
    if (QDir::isAbsolutePath(path)) {
        return QDir::cleanPath(path);
    }
    return QDir::cleanPath(QDir(programFolder()).absoluteFilePath(path));
}
