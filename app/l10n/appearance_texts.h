#pragma once

#include <QString>

// The texts of the settings page's appearance choice, in the language of the default QLocale,
// which start-up sets to the chosen language.
struct AppearanceTexts
{
    QString heading;
    QString system;
    QString light;
    QString dark;

    // The texts of the language of QLocale(); English for any other.
    static const AppearanceTexts &current();
};
