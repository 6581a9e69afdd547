/*
 * Turns a fixed hue and chroma into colours by varying lightness alone.
 */
#include "toolkit/tonal_palette.h"

#include "toolkit/lch_color.h"

TonalPalette::TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma)
{}

QColor TonalPalette::tone(double tone) const
{
    return LchColor{tone, m_chroma, m_hue}.toColor();
}
