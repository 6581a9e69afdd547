#include "system_font_files.h"

#include <QDirIterator>
#include <QStandardPaths>

bool rescanSystemFonts()
{
    // Windows keeps no list apart from its fonts folder, which Qt reads itself.
    return true;
}

QString installedFontFile()
{
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation)) {
        QDirIterator fonts(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
        if (fonts.hasNext()) {
            return fonts.next();
        }
    }
    return {};
}
