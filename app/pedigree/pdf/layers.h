#pragma once

#include "pedigree/pdf/element.h"

#include <vector>

namespace pdf {

// Where a layer sits in the space of all layers: 0 is the left or top edge, 1 the right or bottom.
struct Alignment
{
    double x = 0;
    double y = 0;
};

struct Layer
{
    ElementPtr element;
    Alignment alignment;
};

// Elements drawn one over another in the same space, in order: later layers cover earlier ones.
// Takes the largest size allowed; each layer takes its own size within it.
class Layers final : public Element
{
public:
    explicit Layers(std::vector<Layer> layers);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    std::vector<Layer> _layers;
};

ElementPtr layers(std::vector<Layer> layers);

} // namespace pdf
