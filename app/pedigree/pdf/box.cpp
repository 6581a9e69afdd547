/*
 * Frames an element without adding space: the size is the child's own, and the border is stroked
 * after the child, so it lies on top.
 */
#include "box.h"

#include "pedigree/pdf/canvas.h"

namespace pdf {

Box::Box(Border border, ElementPtr child) : _border(border), _child(std::move(child))
{}

QSizeF Box::layout(Canvas &canvas, const Constraints &constraints) const
{
    return _child ? _child->layout(canvas, constraints) : constraints.biggest();
}

void Box::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    if (_child) {
        _child->paint(canvas, constraints, origin);
    }
    // Measured with the constraints the child was painted with, so the border fits it.
    const QSizeF size = layout(canvas, constraints);
    canvas.strokeBorder(QRectF(origin, size), _border.width, _border.color, _border.radius);
}

ElementPtr box(Border border, ElementPtr child)
{
    return std::make_shared<Box>(border, std::move(child));
}

} // namespace pdf
