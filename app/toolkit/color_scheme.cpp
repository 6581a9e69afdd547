/*
 * Builds a full set of interface colours from one seed colour. The seed is split into hue and
 * chroma, six palettes are made from these, and each role then takes one tone of a palette, with
 * one tone for the light scheme and another for the dark. The seed's own lightness is not used, so
 * seeds that differ only in that give the same scheme.
 */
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

ColorScheme ColorScheme::fromSeed(const QColor &seed, Brightness brightness)
{
    const LchColor source = LchColor::fromColor(seed);
    const TonalPalette primary(source.hue, std::max(source.chroma, minimumPrimaryChroma));
    // A third of the seed's chroma, but at least 12: chroma 60 gives 20, while chroma 30 would
    // give 10 and is raised to 12.
    const TonalPalette secondary(source.hue, std::max(source.chroma / 3, 12.0));
    // The remainder keeps the turned hue below 360: 330 becomes 390 and then 30.
    const TonalPalette tertiary(std::fmod(source.hue + 60, 360), std::max(source.chroma / 2, 20.0));
    const TonalPalette error(errorHue, errorChroma);
    const TonalPalette neutral(source.hue, neutralChroma);
    const TonalPalette neutralVariant(source.hue, neutralVariantChroma);
    const bool dark = brightness == Brightness::Dark;
    // The tone of a role in the light scheme and in the dark one.
    const auto pick = [dark](double light, double darkTone) {
        return dark ? darkTone : light;
    };

    ColorScheme scheme;
    scheme.brightness = brightness;
    const auto accent = [&](const TonalPalette &palette, QColor &color, QColor &onColor,
                            QColor &container, QColor &onContainer) {
        // Each fill and its "on" colour lie at least 60 tones apart in both schemes (40 and 100,
        // 80 and 20, 90 and 10, 30 and 90); keep that distance when changing a tone, or text gets
        // harder to read.
        color = palette.tone(pick(40, 80));
        onColor = palette.tone(pick(100, 20));
        container = palette.tone(pick(90, 30));
        onContainer = palette.tone(pick(10, 90));
    };
    accent(primary, scheme.primary, scheme.onPrimary, scheme.primaryContainer,
           scheme.onPrimaryContainer);
    // The tone that primary has in the opposite scheme.
    scheme.inversePrimary = primary.tone(pick(80, 40));
    accent(secondary, scheme.secondary, scheme.onSecondary, scheme.secondaryContainer,
           scheme.onSecondaryContainer);
    accent(tertiary, scheme.tertiary, scheme.onTertiary, scheme.tertiaryContainer,
           scheme.onTertiaryContainer);
    accent(error, scheme.error, scheme.onError, scheme.errorContainer, scheme.onErrorContainer);

    scheme.background = neutral.tone(pick(98, 6));
    scheme.onBackground = neutral.tone(pick(10, 90));
    scheme.surface = neutral.tone(pick(98, 6));
    scheme.onSurface = neutral.tone(pick(10, 90));
    scheme.surfaceVariant = neutralVariant.tone(pick(90, 30));
    scheme.onSurfaceVariant = neutralVariant.tone(pick(30, 80));
    // From lowest to highest the containers move away from the extreme: down from 100 to 90 in
    // light, up from 4 to 22 in dark.
    scheme.surfaceContainerLowest = neutral.tone(pick(100, 4));
    scheme.surfaceContainerLow = neutral.tone(pick(96, 10));
    scheme.surfaceContainer = neutral.tone(pick(94, 12));
    scheme.surfaceContainerHigh = neutral.tone(pick(92, 17));
    scheme.surfaceContainerHighest = neutral.tone(pick(90, 22));
    scheme.inverseSurface = neutral.tone(pick(20, 90));
    scheme.onInverseSurface = neutral.tone(pick(95, 20));

    scheme.outline = neutralVariant.tone(pick(50, 60));
    scheme.outlineVariant = neutralVariant.tone(pick(80, 30));
    scheme.shadow = QColor(0, 0, 0);
    scheme.scrim = QColor(0, 0, 0);
    return scheme;
}
