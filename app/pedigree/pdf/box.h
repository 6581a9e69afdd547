#pragma once

#include "pedigree/pdf/element.h"

#include <QColor>

namespace pdf {

struct Border
{
    QColor color = Qt::black;
    double width = 1;
    double radius = 0; // of every corner; 0 for square corners
};

// A border drawn along the edges of the space an element takes, inside it. Without an element
// the box takes the largest size it may.
class Box final : public Element
{
public:
    Box(Border border, ElementPtr child);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    Border _border;
    ElementPtr _child;
};

ElementPtr box(Border border, ElementPtr child = nullptr);

} // namespace pdf
