#pragma once

#include "pedigree/pdf/element.h"

namespace pdf {

// A box of a fixed size (as far as the constraints allow), holding an optional element.
class Sized final : public Element
{
public:
    Sized(QSizeF size, ElementPtr child);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    QSizeF _size;
    ElementPtr _child;
};

ElementPtr sized(QSizeF size, ElementPtr child = nullptr);

} // namespace pdf
