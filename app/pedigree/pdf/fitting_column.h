#pragma once

#include "pedigree/pdf/element.h"

#include <vector>

namespace pdf {

// Elements stacked from the top at their own heights, as many of them, from the first, as fit the
// height whole; the first is always shown, cut to the height when it is taller. Where a squeezed
// column would give every item a sliver and draw its lines over each other, this one leaves the
// last items out.
class FittingColumn final : public Element
{
public:
    explicit FittingColumn(std::vector<ElementPtr> items);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    struct Shown
    {
        Constraints constraints;
        double height = 0;
    };
    struct Fitted
    {
        QSizeF size;
        std::vector<Shown> shown; // the items shown, from the first
    };
    Fitted fit(Canvas &canvas, const Constraints &constraints) const;

    std::vector<ElementPtr> _items;
};

ElementPtr fittingColumn(std::vector<ElementPtr> items);

} // namespace pdf
