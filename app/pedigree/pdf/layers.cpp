/*
 * Stacks elements by painting them in list order, each placed by its alignment in the full space.
 */
#include "layers.h"

namespace pdf {

Layers::Layers(std::vector<Layer> layers) : _layers(std::move(layers))
{}

QSizeF Layers::layout(Canvas &, const Constraints &constraints) const
{
    return constraints.biggest();
}

void Layers::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    const QSizeF size = constraints.biggest();
    const Constraints inner = Constraints::loose(size);
    for (const Layer &layer : _layers) {
        const QSizeF taken = layer.element->layout(canvas, inner);
        // Shares out the space a layer leaves free: in a width of 100, a layer 40 wide with x 0.5
        // starts at 30, and with x 1 at 60.
        const QPointF offset((size.width() - taken.width()) * layer.alignment.x,
                             (size.height() - taken.height()) * layer.alignment.y);
        layer.element->paint(canvas, inner, origin + offset);
    }
}

ElementPtr layers(std::vector<Layer> layers)
{
    return std::make_shared<Layers>(std::move(layers));
}

} // namespace pdf
