#pragma once

#include "pedigree/pdf/constraints.h"

#include <QPointF>
#include <QSizeF>

#include <memory>

namespace pdf {

class Canvas;

// A piece of page content. Elements are immutable and may be shared; an element lays itself out
// again from the same constraints when it paints, so layout and painting always agree.
class Element
{
public:
    virtual ~Element();

    // The size the element takes within the constraints.
    virtual QSizeF layout(Canvas &canvas, const Constraints &constraints) const = 0;
    // Draws the element, laid out within the constraints, with its top left corner at origin.
    virtual void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const = 0;
};

using ElementPtr = std::shared_ptr<const Element>;

} // namespace pdf
