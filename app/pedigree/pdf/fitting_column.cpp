/*
 * Stacks items downwards until one no longer fits. Both layout and paint go through fit, which
 * records the constraints and height of each item shown, so the painted items are the measured
 * ones.
 */
#include "fitting_column.h"

#include <algorithm>

namespace pdf {

namespace {

// Overshoot below this is rounding, not a line too many.
constexpr double fitTolerance = 1e-6;

} // namespace

FittingColumn::FittingColumn(std::vector<ElementPtr> items) : _items(std::move(items))
{}

FittingColumn::Fitted FittingColumn::fit(Canvas &canvas, const Constraints &constraints) const
{
    Fitted fitted;
    double width = 0;
    double height = 0;
    for (const ElementPtr &item : _items) {
        // Measured with no height limit, so an item reports its full height and not one already
        // cut to the space left.
        const Constraints whole{0, constraints.maxWidth, 0, unbounded};
        const double remaining = constraints.maxHeight - height;
        Shown shown{whole, 0};
        QSizeF size = item->layout(canvas, whole);
        if (size.height() > remaining + fitTolerance) {
            // The first item too tall ends the column, even if a later one would fit: heights 40,
            // 50, 30 and 5 in 100 show only the first two.
            if (!fitted.shown.empty())
                break;
            shown.constraints.maxHeight = std::max(0.0, remaining);
            size = item->layout(canvas, shown.constraints);
        }
        shown.height = size.height();
        fitted.shown.push_back(shown);
        height += size.height();
        width = std::max(width, size.width());
    }
    fitted.size = constraints.constrain(QSizeF(width, height));
    return fitted;
}

QSizeF FittingColumn::layout(Canvas &canvas, const Constraints &constraints) const
{
    return fit(canvas, constraints).size;
}

void FittingColumn::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    const Fitted fitted = fit(canvas, constraints);
    double top = 0;
    // The shown items are a prefix of the list, so one index serves both.
    for (std::size_t index = 0; index < fitted.shown.size(); ++index) {
        _items[index]->paint(canvas, fitted.shown[index].constraints, origin + QPointF(0, top));
        top += fitted.shown[index].height;
    }
}

ElementPtr fittingColumn(std::vector<ElementPtr> items)
{
    return std::make_shared<FittingColumn>(std::move(items));
}

} // namespace pdf
