#pragma once

#include <QColor>

// Colours of one hue and chroma at every tone, tone being CIELAB lightness (0 black, 100 white).
class TonalPalette
{
public:
    TonalPalette(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

    // Where the palette's chroma does not fit sRGB at this tone, the most that fits is used.
    QColor tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};
