#pragma once

#include <QColor>

// A colour in CIE L*C*h (the polar form of CIELAB, D65 white): lightness 0..100 is perceptually
// even, which is what tonal palettes are built on.
struct LchColor
{
    double lightness = 0;
    double chroma = 0;
    double hue = 0; // degrees, 0..360

    static LchColor fromColor(const QColor &color);

    // The sRGB colour of this lightness and hue; when the chroma lies outside the sRGB gamut it is
    // reduced until it fits, so lightness and hue are kept.
    QColor toColor() const;
};

// Smallest angle between two hues, in degrees (0..180).
double hueDistance(double first, double second);
