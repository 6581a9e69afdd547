#include "screens.h"

#include <QGuiApplication>
#include <QLineF>
#include <QScreen>

#include <limits>

namespace {

qreal distance(const QRect &area, const QPoint &point)
{
    // Clamps the point into the area, so a point inside has distance 0. With x from 0 to 1919, a
    // point at x 2000 level with the screen is 81 away.
    const QPoint nearest(qBound(area.left(), point.x(), area.right()),
                         qBound(area.top(), point.y(), area.bottom()));
    return QLineF(nearest, point).length();
}

} // namespace

QScreen *screenNearest(const QPoint &point)
{
    QScreen *nearestScreen = QGuiApplication::primaryScreen();
    qreal nearestDistance = std::numeric_limits<qreal>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const qreal screenDistance = distance(screen->geometry(), point);
        // Strictly less, so on a tie the screen listed first wins. With no screens the primary one
        // is returned, which may be null.
        if (screenDistance < nearestDistance) {
            nearestScreen = screen;
            nearestDistance = screenDistance;
        }
    }
    return nearestScreen;
}

// A logical DPI of 96 at a pixel ratio of 1.5 gives 144.
unsigned dotsPerInch(const QScreen *screen)
{
    constexpr unsigned defaultDotsPerInch = 96;
    if (screen == nullptr) {
        return defaultDotsPerInch;
    }
    // Qt lays widgets out in device-independent pixels; the host counts physical ones.
    return static_cast<unsigned>(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
}
