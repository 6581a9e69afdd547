/*
 * Takes a preset size, bent to the caller's constraints, and makes an optional child fill exactly
 * that box.
 */
#include "sized.h"

namespace pdf {

Sized::Sized(QSizeF size, ElementPtr child) : _size(size), _child(std::move(child))
{}

QSizeF Sized::layout(Canvas &, const Constraints &constraints) const
{
    return constraints.constrain(_size);
}

void Sized::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    // Without a child the box only takes up space.
    if (_child) {
        _child->paint(canvas, Constraints::tight(constraints.constrain(_size)), origin);
    }
}

ElementPtr sized(QSizeF size, ElementPtr child)
{
    return std::make_shared<Sized>(size, std::move(child));
}

} // namespace pdf
