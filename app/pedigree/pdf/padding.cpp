/*
 * Shrinks the constraints by the margins for the child, then grows the child's size by the same
 * margins. Measuring and painting both use inner, so the child is painted under the constraints it
 * was measured with.
 */
#include "padding.h"

#include <algorithm>

namespace pdf {

Padding::Padding(QMarginsF margins, ElementPtr child) : _margins(margins), _child(std::move(child))
{}

QSizeF Padding::layout(Canvas &canvas, const Constraints &constraints) const
{
    const QSizeF child = _child->layout(canvas, inner(constraints));
    return constraints.constrain(child.grownBy(_margins));
}

void Padding::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    _child->paint(canvas, inner(constraints), origin + QPointF(_margins.left(), _margins.top()));
}

Constraints Padding::inner(const Constraints &constraints) const
{
    // A maximum width of 100 with margins of 10 and 15 leaves the child 75. Margins wider than the
    // space give 0, never a negative size.
    const double horizontal = _margins.left() + _margins.right();
    const double vertical = _margins.top() + _margins.bottom();
    return {std::max(0.0, constraints.minWidth - horizontal),
            std::max(0.0, constraints.maxWidth - horizontal),
            std::max(0.0, constraints.minHeight - vertical),
            std::max(0.0, constraints.maxHeight - vertical)};
}

ElementPtr padding(QMarginsF margins, ElementPtr child)
{
    return std::make_shared<Padding>(margins, std::move(child));
}

} // namespace pdf
