#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>

class QPainter;

// The kit's icons, drawn as vector paths on a 24 by 24 grid so they stay crisp at any size and
// pixel density.
class Icons
{
public:
    enum class Shape
    {
        Star,
        PawPrints,
        Gear,
        Back,
        Add,
        Refresh,
        OpenExternal,
        Delete,
        Document, // a page with a folded corner: the PDF pedigree document
        Pedigree, // a family tree: the animal and its two parents
        Search,
        Clear,
        Calendar,
        Sort,
        ArrowUp,
        ArrowDown,
        ChevronLeft,
        ChevronRight,
        Photo,
        AddPhoto,
        Edit,      // a pencil
        AddCircle, // a plus in a circle
        Folder,
    };

    // The outline of the shape in the box (0, 0, 24, 24), to be filled with the winding rule.
    static QPainterPath path(Shape shape);

    // Drawn in `color`; `selectedColor` serves QIcon::Selected (the marked destination of a
    // navigation bar) and defaults to `color`. Disabled icons are drawn at 38% opacity.
    static QIcon icon(Shape shape, const QColor &color, const QColor &selectedColor = {});

    // Draws the shape filling `rect` (kept square and centred).
    static void paint(QPainter *painter, Shape shape, const QRectF &rect, const QColor &color);
};
