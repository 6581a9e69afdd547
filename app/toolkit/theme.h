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

    // Needs the QApplication. Light theme only: the content never follows a dark system setting.
    static void apply(const ColorScheme &scheme);

    static QPalette paletteFor(const ColorScheme &scheme);
    static QString styleSheetFor(const ColorScheme &scheme);
};
