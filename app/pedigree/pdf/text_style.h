/*
 * The weight, point size and colour that text is drawn with.
 */
#pragma once

#include <QColor>

namespace pdf {

enum class FontWeight
{
    Normal,
    Bold
};

struct TextStyle
{
    FontWeight weight = FontWeight::Normal;
    double size = 10; // points
    QColor color = Qt::black;
};

} // namespace pdf
