#pragma once

#include "toolkit/appearance_preferences.h"
#include "toolkit/color_scheme.h"

#include <memory>

class SystemAppearance;

// Where the shell learns which colours to show: the user's choice, and the desktop's setting for
// a choice of System.
struct AppearanceChoice
{
    AppearancePreferences preferences;
    std::shared_ptr<const SystemAppearance> system;

    // A System choice whose desktop setting cannot be read is light, the look of every desktop
    // that has no such setting.
    ColorScheme::Brightness brightness() const;
};
