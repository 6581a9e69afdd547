/*
 * Draws the icon as one filled outline, which is why the tick's line is first turned into a shape
 * by a stroker.
 */
#include "register_check_icon.h"

#include "toolkit/path_icon_engine.h"

#include <QPainterPath>
#include <QPainterPathStroker>

namespace {

// On the kit's 24 by 24 grid, filled with the winding rule.
QPainterPath clipboardWithTick()
{
    // Cutting the 12 by 14 inside from the 16 by 19 board leaves a frame 2 wide at the sides and
    // foot and 3 at the top.
    QPainterPath board;
    board.addRoundedRect(QRectF(4, 3, 16, 19), 2, 2);
    QPainterPath inside;
    inside.addRect(QRectF(6, 6, 12, 14));
    QPainterPath clip;
    clip.addRoundedRect(QRectF(8, 1.5, 8, 4), 1.5, 1.5);

    QPainterPath tick;
    tick.moveTo(8.5, 13);
    tick.lineTo(11, 15.5);
    tick.lineTo(15.5, 10);
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);

    return board.subtracted(inside).united(clip).united(stroker.createStroke(tick));
}

} // namespace

QIcon registerCheckIcon(const QColor &color)
{
    return QIcon(new PathIconEngine(clipboardWithTick(), color, color));
}
