/*
 * Finds the running program's real path through the kernel's /proc/self/exe link.
 */
#include "program_folder.h"

#include <QFileInfo>

QString programFilePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
