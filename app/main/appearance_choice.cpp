/*
 * Resolves the user's choice to light or dark; a fixed choice returns without asking the desktop.
 */
#include "appearance_choice.h"

#include "platform/system_appearance.h"

ColorScheme::Brightness AppearanceChoice::brightness() const
{
    switch (preferences.appearance()) {
    case Appearance::Light:
        return ColorScheme::Brightness::Light;
    case Appearance::Dark:
        return ColorScheme::Brightness::Dark;
    case Appearance::System:
        break;
    }
    // Having no system object counts as light, like an unreadable setting.
    const bool dark = system && system->prefersDark().value_or(false);
    return dark ? ColorScheme::Brightness::Dark : ColorScheme::Brightness::Light;
}
