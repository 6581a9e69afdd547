#include "toolkit/color_scheme.h"

#include "toolkit/lch_color.h"
#include "toolkit/tonal_palette.h"

#include <algorithm>
#include <cmath>

namespace {

// A red that reads as "error" whatever the seed, in CIELAB hue and chroma.
constexpr double errorHue = 35;
constexpr double errorChroma = 72;
// Below this the accent palettes would look grey; a greyish seed still yields a coloured scheme.
constexpr double minimumPrimaryChroma = 40;
constexpr double neutralChroma = 3;
constexpr double neutralVariantChroma = 7;

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor &seed)
{
    const LchColor source = LchColor::fromColor(seed);
    const TonalPalette primary(source.hue, std::max(source.chroma, minimumPrimaryChroma));
    const TonalPalette secondary(source.hue, std::max(source.chroma / 3, 12.0));
    const TonalPalette tertiary(std::fmod(source.hue + 60, 360), std::max(source.chroma / 2, 20.0));
    const TonalPalette error(errorHue, errorChroma);
    const TonalPalette neutral(source.hue, neutralChroma);
    const TonalPalette neutralVariant(source.hue, neutralVariantChroma);

    ColorScheme scheme;
    scheme.primary = primary.tone(40);
    scheme.onPrimary = primary.tone(100);
    scheme.primaryContainer = primary.tone(90);
    scheme.onPrimaryContainer = primary.tone(10);
    scheme.inversePrimary = primary.tone(80);

    scheme.secondary = secondary.tone(40);
    scheme.onSecondary = secondary.tone(100);
    scheme.secondaryContainer = secondary.tone(90);
    scheme.onSecondaryContainer = secondary.tone(10);

    scheme.tertiary = tertiary.tone(40);
    scheme.onTertiary = tertiary.tone(100);
    scheme.tertiaryContainer = tertiary.tone(90);
    scheme.onTertiaryContainer = tertiary.tone(10);

    scheme.error = error.tone(40);
    scheme.onError = error.tone(100);
    scheme.errorContainer = error.tone(90);
    scheme.onErrorContainer = error.tone(10);

    scheme.background = neutral.tone(98);
    scheme.onBackground = neutral.tone(10);
    scheme.surface = neutral.tone(98);
    scheme.onSurface = neutral.tone(10);
    scheme.surfaceVariant = neutralVariant.tone(90);
    scheme.onSurfaceVariant = neutralVariant.tone(30);
    scheme.surfaceContainerLowest = neutral.tone(100);
    scheme.surfaceContainerLow = neutral.tone(96);
    scheme.surfaceContainer = neutral.tone(94);
    scheme.surfaceContainerHigh = neutral.tone(92);
    scheme.surfaceContainerHighest = neutral.tone(90);
    scheme.inverseSurface = neutral.tone(20);
    scheme.onInverseSurface = neutral.tone(95);

    scheme.outline = neutralVariant.tone(50);
    scheme.outlineVariant = neutralVariant.tone(80);
    scheme.shadow = QColor(0, 0, 0);
    scheme.scrim = QColor(0, 0, 0);
    return scheme;
}
