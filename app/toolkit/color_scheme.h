#pragma once

#include <QColor>

// The roles of a colour scheme. Each "on" colour is meant for text and icons drawn on the
// colour of the same name; "container" colours are quieter fills of the accent beside them.
struct ColorScheme
{
    enum class Brightness
    {
        Light,
        Dark
    };

    Brightness brightness = Brightness::Light;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor inversePrimary;

    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;

    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;

    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;

    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor inverseSurface;
    QColor onInverseSurface;

    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;

    // The scheme whose palettes all derive from the seed's hue and chroma: the accents keep the
    // seed's hue (tertiary turns it by 60 degrees), the neutrals carry a trace of it. The dark
    // scheme takes light accents on near-black surfaces from the same palettes.
    static ColorScheme fromSeed(const QColor &seed, Brightness brightness = Brightness::Light);
};
