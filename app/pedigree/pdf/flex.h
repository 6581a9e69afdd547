#pragma once

#include "pedigree/pdf/element.h"

#include <vector>

namespace pdf {

enum class Axis
{
    Horizontal,
    Vertical
};

// How the items of a row or column share the length along it.
enum class MainSpacing
{
    Packed, // one after the other from the start
    Even,   // the free length split into equal spaces before, between and after the items
};

// Where items sit across a row or column; Stretch gives each the full breadth.
enum class CrossAlignment
{
    Start,
    Center,
    End,
    Stretch
};

// One item of a row or column: an element at its own size, an element that takes a weighted
// share of the length left over, or a fixed gap.
struct FlexItem
{
    FlexItem(ElementPtr element) : element(std::move(element)) {}
    static FlexItem flexible(int weight, ElementPtr element);
    static FlexItem gap(double length);

    ElementPtr element;
    int weight = 0;
    double gapLength = 0;
};

// Items laid out one after another along an axis: a row or a column. An item is never given more
// length than the row or column has; when its items are longer together than it, the longest are
// cut to one length that leaves the others theirs.
class Flex final : public Element
{
public:
    Flex(Axis axis, std::vector<FlexItem> items, CrossAlignment crossAlignment,
         MainSpacing spacing);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    struct Placement
    {
        Constraints constraints;
        QPointF offset;
    };
    struct Arrangement
    {
        QSizeF size;
        std::vector<Placement> placements; // one per item
    };
    Arrangement arrange(Canvas &canvas, const Constraints &constraints) const;

    Axis _axis;
    std::vector<FlexItem> _items;
    CrossAlignment _crossAlignment;
    MainSpacing _spacing;
};

ElementPtr row(std::vector<FlexItem> items, CrossAlignment crossAlignment = CrossAlignment::Start,
               MainSpacing spacing = MainSpacing::Packed);
ElementPtr column(std::vector<FlexItem> items,
                  CrossAlignment crossAlignment = CrossAlignment::Start,
                  MainSpacing spacing = MainSpacing::Packed);
inline FlexItem flexible(int weight, ElementPtr element)
{
    return FlexItem::flexible(weight, std::move(element));
}
inline FlexItem gap(double length)
{
    return FlexItem::gap(length);
}

} // namespace pdf
