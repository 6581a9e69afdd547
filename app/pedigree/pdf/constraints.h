#pragma once

#include <QSizeF>

#include <algorithm>
#include <limits>

namespace pdf {

inline constexpr double unbounded = std::numeric_limits<double>::infinity();

// The sizes an element may take, in points: it chooses one between the minimum and the maximum.
struct Constraints
{
    double minWidth = 0;
    double maxWidth = unbounded;
    double minHeight = 0;
    double maxHeight = unbounded;

    static Constraints tight(QSizeF size)
    {
        return {size.width(), size.width(), size.height(), size.height()};
    }
    static Constraints loose(QSizeF size) { return {0, size.width(), 0, size.height()}; }

    QSizeF constrain(QSizeF size) const
    {
        return {std::clamp(size.width(), minWidth, std::max(minWidth, maxWidth)),
                std::clamp(size.height(), minHeight, std::max(minHeight, maxHeight))};
    }
    // The largest size allowed, falling back to the minimum on an unbounded axis.
    QSizeF biggest() const
    {
        return {maxWidth == unbounded ? minWidth : maxWidth,
                maxHeight == unbounded ? minHeight : maxHeight};
    }
};

} // namespace pdf
