/*
 * Looks for a fixed list of font files under the system's font folders and returns the first one
 * found, so the order of each list is the order of preference. Only a bold request has a second
 * list to try.
 */
#include "fallback_font.h"

#include <QStandardPaths>
#include <QStringList>

namespace pdf {

namespace {

QStringList candidates(FontWeight weight)
{
    // Relative to the system's font folders: Debian's, other Linux layouts', and Windows'.
    if (weight == FontWeight::Bold) {
        return {QStringLiteral("truetype/dejavu/DejaVuSans-Bold.ttf"),
                QStringLiteral("dejavu/DejaVuSans-Bold.ttf"),
                QStringLiteral("TTF/DejaVuSans-Bold.ttf"), QStringLiteral("DejaVuSans-Bold.ttf"),
                QStringLiteral("arialbd.ttf")};
    }
    return {QStringLiteral("truetype/dejavu/DejaVuSans.ttf"),
            QStringLiteral("dejavu/DejaVuSans.ttf"), QStringLiteral("TTF/DejaVuSans.ttf"),
            QStringLiteral("DejaVuSans.ttf"), QStringLiteral("arial.ttf")};
}

QString locate(FontWeight weight)
{
    for (const QString &candidate : candidates(weight)) {
        // Each candidate is tried in all font folders before the next one is considered.
        const QString path = QStandardPaths::locate(QStandardPaths::FontsLocation, candidate);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

} // namespace

QString findFallbackFont(FontWeight weight)
{
    const QString path = locate(weight);
    // Regular glyphs in place of bold ones still show the text; the result stays empty if neither
    // list matches.
    if (path.isEmpty() && weight == FontWeight::Bold) {
        return locate(FontWeight::Normal);
    }
    return path;
}

} // namespace pdf
