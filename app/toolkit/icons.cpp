/*
 * Builds the icons as vector paths in a square of 24 by 24 units, with y growing downwards. Small
 * helpers make lines, ellipses and rounded rectangles, and one function per drawing joins them
 * with united and cuts holes with subtracted. Line drawings pass through stroked first, so every
 * result is an area to fill with a single colour. Icons::path picks the drawing, and both icon and
 * paint hand its result to PathIconEngine.
 */
#include "toolkit/icons.h"

#include "toolkit/path_icon_engine.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

constexpr qreal lineWidth = 2;

// Joins the points in order and leaves the line open; an empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath line;
    bool first = true;
    for (const QPointF &point : points) {
        if (first) {
            line.moveTo(point);
            first = false;
        } else {
            line.lineTo(point);
        }
    }
    return line;
}

// Line icons are drawn as centre lines and turned into fillable outlines here.
QPainterPath stroked(const QPainterPath &centreLine, qreal width = lineWidth,
                     Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // simplified() merges strokes that cross, such as the two bars of a plus, into one outline
    // without inner edges.
    return stroker.createStroke(centreLine).simplified();
}

QPainterPath ellipse(QPointF centre, qreal radiusX, qreal radiusY, qreal rotation = 0)
{
    QPainterPath shape;
    shape.addEllipse(QPointF(0, 0), radiusX, radiusY);
    // QTransform applies the call written last first: the ellipse turns about its own centre at
    // the origin and is then moved into place. Positive angles turn clockwise on screen.
    return QTransform().translate(centre.x(), centre.y()).rotate(rotation).map(shape);
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    return shape;
}

// Ten corners, 36 degrees apart, alternate between an outer radius of 10.5 and an inner one of
// 4.3. Point 0 lies straight up at (12, 2.3) and point 1 at about (14.5, 9.3). The lower tips end
// near y 21.3, so a centre at 12.8 rather than 12 balances the star in the square.
QPainterPath star()
{
    QPainterPath shape;
    const QPointF centre(12, 12.8);
    for (int point = 0; point < 10; ++point) {
        const qreal radius = point % 2 == 0 ? 10.5 : 4.3;
        const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF corner = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        point == 0 ? shape.moveTo(corner) : shape.lineTo(corner);
    }
    shape.closeSubpath();
    return shape;
}

QPainterPath pawPrints()
{
    // One pad and four toes, placed in mirrored pairs around x = 12; the negative angles lean the
    // left toes outwards and the positive ones the right toes.
    QPainterPath shape = ellipse({12, 16.2}, 5.4, 4.4);
    shape = shape.united(ellipse({4.9, 10.4}, 2, 2.6, -25));
    shape = shape.united(ellipse({9.1, 5.6}, 2.1, 2.8, -8));
    shape = shape.united(ellipse({14.9, 5.6}, 2.1, 2.8, 8));
    shape = shape.united(ellipse({19.1, 10.4}, 2, 2.6, 25));
    return shape;
}

QPainterPath gear()
{
    QPainterPath wheel;
    wheel.addEllipse(QPointF(12, 12), 7.4, 7.4);
    // The tooth is drawn above the origin and turned around the wheel in steps of 45 degrees. Its
    // inner end at 5.5 lies inside the wheel's radius of 7.4, so the union leaves no gap.
    const QPainterPath tooth = roundedRect(QRectF(-2.1, -11, 4.2, 5.5), 1);
    for (int index = 0; index < 8; ++index) {
        wheel = wheel.united(QTransform().translate(12, 12).rotate(index * 45).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    return wheel.subtracted(hole);
}

QPainterPath back()
{
    // The shaft stops half a unit short of the tip at x = 5, within the stroke of the head. Flat
    // caps end a line exactly at its last point, where square ones would add half the line width.
    QPainterPath arrow = polyline({{20, 12}, {5.5, 12}});
    arrow.addPath(polyline({{11.5, 5.5}, {5, 12}, {11.5, 18.5}}));
    return stroked(arrow, lineWidth, Qt::FlatCap);
}

QPainterPath add()
{
    QPainterPath plus = polyline({{12, 5}, {12, 19}});
    plus.addPath(polyline({{5, 12}, {19, 12}}));
    return stroked(plus, lineWidth, Qt::FlatCap);
}

QPainterPath refresh()
{
    QPainterPath arc;
    // Angles run anticlockwise from three o'clock: the arc goes from 40 to 330 degrees and leaves
    // 70 open at the right. Without arcMoveTo, arcTo would first draw a line from the origin. The
    // arc's start, near (17.4, 7.5), lies inside the arrowhead, so the two join.
    arc.arcMoveTo(QRectF(5, 5, 14, 14), 40);
    arc.arcTo(QRectF(5, 5, 14, 14), 40, 290);
    QPainterPath head;
    head.moveTo(20.5, 3.5);
    head.lineTo(20.5, 10.5);
    head.lineTo(13.5, 10.5);
    head.closeSubpath();
    return stroked(arc, lineWidth, Qt::FlatCap).united(head);
}

QPainterPath openExternal()
{
    // The frame stays open at its upper right corner, where the arrow passes through.
    QPainterPath lines = polyline({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}});
    lines.addPath(polyline({{13.5, 4.5}, {19.5, 4.5}, {19.5, 10.5}}));
    lines.addPath(polyline({{19.5, 4.5}, {10.5, 13.5}}));
    return stroked(lines, lineWidth, Qt::FlatCap);
}

QPainterPath deleteBin()
{
    QPainterPath bin = roundedRect(QRectF(6, 8, 12, 13), 2);
    // The lid ends at y = 7 and the body starts at 8, which leaves a slit between them; the handle
    // overlaps the lid by one unit and merges with it.
    bin = bin.united(roundedRect(QRectF(4, 5, 16, 2), 0.5));
    bin = bin.united(roundedRect(QRectF(9, 3, 6, 3), 0.5));
    QPainterPath openings;
    openings.addRect(QRectF(9.25, 11, 1.5, 7));
    openings.addRect(QRectF(13.25, 11, 1.5, 7));
    return bin.subtracted(openings);
}

QPainterPath document()
{
    // The outline returns to (14, 3) and goes on along the folded corner, so sheet and fold are
    // one stroke.
    QPainterPath page = polyline({{14, 3},
                                  {6, 3},
                                  {5, 4},
                                  {5, 20},
                                  {6, 21},
                                  {18, 21},
                                  {19, 20},
                                  {19, 8},
                                  {14, 3},
                                  {14, 8},
                                  {19, 8}});
    QPainterPath shape = stroked(page, 1.8, Qt::FlatCap, Qt::RoundJoin);
    QPainterPath lines;
    lines.addRect(QRectF(8, 12, 8, 1.6));
    lines.addRect(QRectF(8, 15.5, 8, 1.6));
    return shape.united(lines);
}

QPainterPath pedigree()
{
    QPainterPath shape = roundedRect(QRectF(2, 9, 7, 6), 1.5);
    shape = shape.united(roundedRect(QRectF(15, 3, 7, 6), 1.5));
    shape = shape.united(roundedRect(QRectF(15, 15, 7, 6), 1.5));
    // The connectors end flat on the edges of the boxes at x = 9 and 15, at the boxes' middle
    // heights of 12, 6 and 18.
    return shape.united(stroked(polyline({{9, 12}, {12, 12}, {12, 6}, {15, 6}}), 1.6, Qt::FlatCap))
        .united(stroked(polyline({{12, 12}, {12, 18}, {15, 18}}), 1.6, Qt::FlatCap));
}

QPainterPath search()
{
    QPainterPath lens;
    lens.addEllipse(QPointF(10, 10), 5.5, 5.5);
    // The handle starts about 5.9 from the lens's centre, within the ring that covers 4.5 to 6.5,
    // so it touches the ring without showing inside the lens.
    return stroked(lens).united(stroked(polyline({{14.2, 14.2}, {20, 20}}), 2.6, Qt::FlatCap));
}

QPainterPath clear()
{
    QPainterPath cross = polyline({{6, 6}, {18, 18}});
    cross.addPath(polyline({{18, 6}, {6, 18}}));
    return stroked(cross, lineWidth, Qt::FlatCap);
}

QPainterPath calendar()
{
    // Only the outline of the sheet is stroked; its hollow below the filled header holds the
    // squares for the days.
    QPainterPath sheet = stroked(roundedRect(QRectF(4, 5, 16, 15), 2), lineWidth);
    sheet = sheet.united(roundedRect(QRectF(4, 5, 16, 4.5), 1.5));
    sheet = sheet.united(stroked(polyline({{8, 2.5}, {8, 6}}), lineWidth, Qt::FlatCap));
    sheet = sheet.united(stroked(polyline({{16, 2.5}, {16, 6}}), lineWidth, Qt::FlatCap));
    QPainterPath days;
    for (const QPointF &corner :
         {QPointF(7, 12), QPointF(11, 12), QPointF(15, 12), QPointF(7, 16), QPointF(11, 16)}) {
        days.addRect(QRectF(corner, QSizeF(2, 2)));
    }
    return sheet.united(days);
}

QPainterPath sort()
{
    QPainterPath lines = polyline({{3, 6}, {21, 6}});
    lines.addPath(polyline({{3, 12}, {15, 12}}));
    lines.addPath(polyline({{3, 18}, {9, 18}}));
    return stroked(lines, lineWidth, Qt::FlatCap);
}

QPainterPath arrowUp()
{
    QPainterPath arrow = polyline({{12, 20}, {12, 5.5}});
    arrow.addPath(polyline({{5.5, 11.5}, {12, 5}, {18.5, 11.5}}));
    return stroked(arrow, lineWidth, Qt::FlatCap);
}

QPainterPath chevronLeft()
{
    return stroked(polyline({{15, 5.5}, {8.5, 12}, {15, 18.5}}), lineWidth, Qt::FlatCap);
}

QPainterPath photo()
{
    QPainterPath frame = stroked(roundedRect(QRectF(3, 4, 18, 16), 2), lineWidth);
    QPainterPath hills;
    hills.moveTo(5, 18);
    hills.lineTo(10, 11);
    hills.lineTo(13.5, 15.5);
    hills.lineTo(15.5, 13);
    hills.lineTo(19, 18);
    hills.closeSubpath();
    frame = frame.united(hills);
    return frame.united(ellipse({16, 8.5}, 1.6, 1.6));
}

QPainterPath addPhoto()
{
    QPainterPath picture = photo();
    QPainterPath badgeArea;
    badgeArea.addEllipse(QPointF(19, 5), 5, 5);
    // The corner is cut out before the plus is added, or the cut would remove the plus as well.
    // The arms reach 3.5 from the centre of a hole with radius 5, which keeps the badge clear of
    // the picture.
    picture = picture.subtracted(badgeArea);
    QPainterPath plus = polyline({{19, 1.5}, {19, 8.5}});
    plus.addPath(polyline({{15.5, 5}, {22.5, 5}}));
    return picture.united(stroked(plus, lineWidth, Qt::FlatCap));
}

QPainterPath edit()
{
    // Drawn upright and turned, so the point lies at the lower left.
    QPainterPath pencil = roundedRect(QRectF(-2.5, -11, 5, 3), 1);
    // Cap, shaft and point are one unit apart, at y -8 to -7 and 5 to 6, so they read as separate
    // parts.
    pencil = pencil.united(roundedRect(QRectF(-2.5, -7, 5, 12), 0.5));
    QPainterPath point;
    point.moveTo(-2.5, 6);
    point.lineTo(2.5, 6);
    point.lineTo(0, 10.5);
    point.closeSubpath();
    pencil = pencil.united(point);
    // Turning by 45 degrees takes the tip from (0, 10.5) to about (4.6, 19.4).
    return QTransform().translate(12, 12).rotate(45).map(pencil);
}

QPainterPath addCircle()
{
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9, 9);
    QPainterPath plus = polyline({{12, 7.5}, {12, 16.5}});
    plus.addPath(polyline({{7.5, 12}, {16.5, 12}}));
    return stroked(ring).united(stroked(plus, lineWidth, Qt::FlatCap));
}

QPainterPath folder()
{
    QPainterPath shape;
    shape.moveTo(2, 6);
    // Each quadTo rounds a corner, with the corner itself as the control point; closeSubpath draws
    // the left side.
    shape.quadTo(2, 4, 4, 4);
    shape.lineTo(9.5, 4);
    shape.lineTo(11.5, 6);
    shape.lineTo(20, 6);
    shape.quadTo(22, 6, 22, 8);
    shape.lineTo(22, 18);
    shape.quadTo(22, 20, 20, 20);
    shape.lineTo(4, 20);
    shape.quadTo(2, 20, 2, 18);
    shape.closeSubpath();
    return shape;
}

QPainterPath mirrored(const QPainterPath &path, bool horizontally)
{
    // Maps x to 24 - x or y to 24 - y, so the drawing stays in the square: the tip of the left
    // chevron moves from 8.5 to 15.5, that of the upward arrow from 5 to 19.
    return horizontally ? QTransform(-1, 0, 0, 1, 24, 0).map(path)
                        : QTransform(1, 0, 0, -1, 0, 24).map(path);
}

} // namespace

// Builds the path anew on each call. With no default label, a compiler can warn about a shape that
// has no case.
QPainterPath Icons::path(Shape shape)
{
    switch (shape) {
    case Shape::Star:
        return star();
    case Shape::PawPrints:
        return pawPrints();
    case Shape::Gear:
        return gear();
    case Shape::Back:
        return back();
    case Shape::Add:
        return add();
    case Shape::Refresh:
        return refresh();
    case Shape::OpenExternal:
        return openExternal();
    case Shape::Delete:
        return deleteBin();
    case Shape::Document:
        return document();
    case Shape::Pedigree:
        return pedigree();
    case Shape::Search:
        return search();
    case Shape::Clear:
        return clear();
    case Shape::Calendar:
        return calendar();
    case Shape::Sort:
        return sort();
    case Shape::ArrowUp:
        return arrowUp();
    case Shape::ArrowDown:
        return mirrored(arrowUp(), false);
    case Shape::ChevronLeft:
        return chevronLeft();
    case Shape::ChevronRight:
        return mirrored(chevronLeft(), true);
    case Shape::Photo:
        return photo();
    case Shape::AddPhoto:
        return addPhoto();
    case Shape::Edit:
        return edit();
    case Shape::AddCircle:
        return addCircle();
    case Shape::Folder:
        return folder();
    }
    // Reached only by a value outside the enumeration, which yields an empty path.
    return {};
}

QIcon Icons::icon(Shape shape, const QColor &color, const QColor &selectedColor)
{
    // QIcon takes ownership of the engine.
    return QIcon(new PathIconEngine(path(shape), color, selectedColor));
}

void Icons::paint(QPainter *painter, Shape shape, const QRectF &rect, const QColor &color)
{
    // Draws straight onto the painter, without making a QIcon first.
    PathIconEngine::fill(painter, path(shape), rect, color);
}
