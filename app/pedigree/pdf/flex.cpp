/*
 * Lays items out in a row or column with one algorithm, written in terms of a main axis along the
 * items and a cross axis over them. Arrange does the work for both layout and paint: it measures
 * the items that take their own size, cuts the longest if they overflow, divides what is left
 * among flexible items, and then positions everything. The order matters, because each step needs
 * the lengths settled by the one before. Placements and spans share the index of their item, gaps
 * included.
 */
#include "flex.h"

#include "pedigree/pdf/pdf_error.h"

#include <algorithm>

namespace pdf {

namespace {

// A size or constraints seen along the flex axis (main) and across it (cross).
struct Span
{
    double main = 0;
    double cross = 0;
};

Span spanOf(QSizeF size, Axis axis)
{
    return axis == Axis::Horizontal ? Span{size.width(), size.height()}
                                    : Span{size.height(), size.width()};
}

QPointF pointOf(Span span, Axis axis)
{
    return axis == Axis::Horizontal ? QPointF(span.main, span.cross)
                                    : QPointF(span.cross, span.main);
}

// Overshoot below this is rounding, not overflow.
constexpr double overflowTolerance = 1e-6;

// The length that, given to every item longer than it, makes the items fill available exactly.
double sharedLimit(std::vector<double> lengths, double available)
{
    // Shortest first, so what a short item leaves unused raises the share of the longer ones.
    // Lengths 20, 50 and 90 in 120: the share is 40 and 20 fits, then 100 / 2 = 50 and 50 fits,
    // then 90 exceeds the remaining 50, so the limit is 50 and the items fill 20 + 50 + 50.
    std::sort(lengths.begin(), lengths.end());
    double remaining = available;
    for (std::size_t index = 0; index < lengths.size(); ++index) {
        const double share = remaining / double(lengths.size() - index);
        if (lengths[index] > share) {
            return share;
        }
        remaining -= lengths[index];
    }
    // Every length fits, so the limit returned cuts none of them.
    return available;
}

double clampTo(double value, double minimum, double maximum)
{
    // std::clamp is undefined when the upper bound is below the lower, so the minimum wins in that
    // case.
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

} // namespace

FlexItem FlexItem::flexible(int weight, ElementPtr element)
{
    FlexItem item(std::move(element));
    // Weight 0 marks an item that takes its own size, so a flexible one must have at least 1.
    item.weight = std::max(1, weight);
    return item;
}

FlexItem FlexItem::gap(double length)
{
    // The null element is what marks a gap; arrange and paint both test for it.
    FlexItem item(nullptr);
    item.gapLength = length;
    return item;
}

Flex::Flex(Axis axis, std::vector<FlexItem> items, CrossAlignment crossAlignment,
           MainSpacing spacing)
    : _axis(axis), _items(std::move(items)), _crossAlignment(crossAlignment), _spacing(spacing)
{}

QSizeF Flex::layout(Canvas &canvas, const Constraints &constraints) const
{
    return arrange(canvas, constraints).size;
}

void Flex::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    // Nothing is kept from layout, so the arrangement is computed again; each element must be
    // painted with the constraints it was last measured with.
    const Arrangement arrangement = arrange(canvas, constraints);
    for (std::size_t index = 0; index < _items.size(); ++index) {
        if (const ElementPtr &element = _items[index].element) {
            const Placement &placement = arrangement.placements[index];
            element->paint(canvas, placement.constraints, origin + placement.offset);
        }
    }
}

Flex::Arrangement Flex::arrange(Canvas &canvas, const Constraints &constraints) const
{
    const bool horizontal = _axis == Axis::Horizontal;
    const double mainMin = horizontal ? constraints.minWidth : constraints.minHeight;
    const double mainMax = horizontal ? constraints.maxWidth : constraints.maxHeight;
    const double crossMin = horizontal ? constraints.minHeight : constraints.minWidth;
    const double crossMax = horizontal ? constraints.maxHeight : constraints.maxWidth;
    // An unbounded breadth cannot be filled, so stretched items then keep their own breadth and
    // sit at the start.
    const bool stretch = _crossAlignment == CrossAlignment::Stretch && crossMax != unbounded;

    const auto itemConstraints = [&](double mainLow, double mainHigh) {
        // Equal lower and upper bounds force an item to the full breadth.
        const double crossLow = stretch ? crossMax : 0;
        return horizontal ? Constraints{mainLow, mainHigh, crossLow, crossMax}
                          : Constraints{crossLow, crossMax, mainLow, mainHigh};
    };

    Arrangement arrangement;
    arrangement.placements.resize(_items.size());
    std::vector<Span> spans(_items.size());
    double fixedLength = 0;
    int weights = 0;
    for (std::size_t index = 0; index < _items.size(); ++index) {
        const FlexItem &item = _items[index];
        if (!item.element) {
            spans[index].main = item.gapLength;
        } else if (item.weight == 0) {
            // No item is given more length than the row or column has, so a long text cuts
            // itself to the box it is in.
            const Constraints fixed = itemConstraints(0, mainMax);
            arrangement.placements[index].constraints = fixed;
            spans[index] = spanOf(item.element->layout(canvas, fixed), _axis);
        } else {
            // Flexible items are measured later, since their share depends on the total of all
            // fixed lengths.
            weights += item.weight;
            continue;
        }
        fixedLength += spans[index].main;
    }
    if (mainMax != unbounded && fixedLength > mainMax + overflowTolerance) {
        // Items longer together than the row or column: the longest are given one shorter
        // length, as much as leaves the others theirs, so one overlong item (a huge text) does
        // not push the rest out of the page.
        std::vector<double> lengths;
        double gaps = 0;
        for (std::size_t index = 0; index < _items.size(); ++index) {
            if (!_items[index].element) {
                gaps += spans[index].main;
            } else if (_items[index].weight == 0) {
                lengths.push_back(spans[index].main);
            }
        }
        // Gaps keep their length, so only what they leave is shared among the elements.
        const double limit = sharedLimit(std::move(lengths), std::max(0.0, mainMax - gaps));
        fixedLength = 0;
        for (std::size_t index = 0; index < _items.size(); ++index) {
            const FlexItem &item = _items[index];
            // Items within the limit keep their first measurement. A cut item is measured again
            // because it may take less than the limit and its breadth may change, which is also
            // why the fixed length is summed afresh.
            if (item.element && item.weight == 0 && spans[index].main > limit) {
                const Constraints fixed = itemConstraints(0, limit);
                arrangement.placements[index].constraints = fixed;
                spans[index] = spanOf(item.element->layout(canvas, fixed), _axis);
            }
            if (item.weight == 0) {
                fixedLength += spans[index].main;
            }
        }
    }

    const bool fills = weights > 0 || _spacing == MainSpacing::Even;
    // Checked before any division, as shares or spaces of an infinite length would be infinite
    // too.
    if (fills && mainMax == unbounded) {
        throw PdfError(QStringLiteral(
            "A row or column with flexible items or even spacing needs a bounded length"));
    }
    if (weights > 0) {
        // Length 300 with 60 fixed and weights 1 and 2 gives a share of 80, so the items get 80
        // and 160. When fixed items use up the length, flexible ones get 0.
        const double share = std::max(0.0, mainMax - fixedLength) / weights;
        for (std::size_t index = 0; index < _items.size(); ++index) {
            const FlexItem &item = _items[index];
            if (item.element && item.weight > 0) {
                const double length = share * item.weight;
                // Equal bounds make the item take its share exactly, neither more nor less.
                const Constraints flexible = itemConstraints(length, length);
                arrangement.placements[index].constraints = flexible;
                spans[index] = spanOf(item.element->layout(canvas, flexible), _axis);
            }
        }
    }

    double total = 0;
    double breadth = 0;
    for (const Span &span : spans) {
        total += span.main;
        breadth = std::max(breadth, span.cross);
    }
    // With flexible items or even spacing the whole length is taken; otherwise the items' total,
    // held within the constraints.
    const Span size{fills ? mainMax : clampTo(total, mainMin, mainMax),
                    stretch ? crossMax : clampTo(breadth, crossMin, crossMax)};
    // One more space than items, as there is one at each end: three items totalling 70 in 100
    // leave 30 / 4 = 7.5 each. Flexible items have already taken the free length, so even spacing
    // adds nothing beside them.
    const double space = _spacing == MainSpacing::Even && weights == 0
                             ? std::max(0.0, size.main - total) / double(_items.size() + 1)
                             : 0;

    double position = space;
    for (std::size_t index = 0; index < _items.size(); ++index) {
        // Start and Stretch both keep offset 0.
        double crossOffset = 0;
        if (_crossAlignment == CrossAlignment::Center) {
            crossOffset = (size.cross - spans[index].cross) / 2;
        } else if (_crossAlignment == CrossAlignment::End) {
            crossOffset = size.cross - spans[index].cross;
        }
        arrangement.placements[index].offset = pointOf({position, crossOffset}, _axis);
        // Gaps advance the position like any item, though nothing is painted for them.
        position += spans[index].main + space;
    }
    arrangement.size = horizontal ? QSizeF(size.main, size.cross) : QSizeF(size.cross, size.main);
    return arrangement;
}

ElementPtr row(std::vector<FlexItem> items, CrossAlignment crossAlignment, MainSpacing spacing)
{
    return std::make_shared<Flex>(Axis::Horizontal, std::move(items), crossAlignment, spacing);
}

ElementPtr column(std::vector<FlexItem> items, CrossAlignment crossAlignment, MainSpacing spacing)
{
    return std::make_shared<Flex>(Axis::Vertical, std::move(items), crossAlignment, spacing);
}

} // namespace pdf
