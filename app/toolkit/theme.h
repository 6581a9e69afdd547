#pragma once

#include "toolkit/color_scheme.h"

#include <QRgb>

class QPalette;

// The colour scheme in force and its application to the whole program: palette, base style,
// font and the style sheet that gives the standard controls (buttons, drop-downs, check boxes,
// menus, scroll bars, tooltips) the kit's look. The kit's own widgets paint from scheme().
class Theme
{
public:
    static constexpr QRgb defaultSeed = 0xFF3F51B5;

    // The applied scheme; before apply() the scheme of defaultSeed.
    static const ColorScheme &scheme();

    // The scheme of defaultSeed in the light or dark variant.
    static ColorScheme schemeFor(ColorScheme::Brightness brightness);

    // Needs the QApplication. Widgets built earlier keep the colours they copied; the shell
    // builds its pages anew after a change.
    static void apply(const ColorScheme &scheme);

    static QPalette paletteFor(const ColorScheme &scheme);
    static QString styleSheetFor(const ColorScheme &scheme);
};
