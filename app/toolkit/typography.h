#pragma once

#include <QFont>

// The text styles of the kit, sized in logical pixels on a 4-pixel rhythm.
class Typography
{
public:
    enum class Role
    {
        HeadlineSmall, // 24, dialog titles
        TitleLarge,    // 22, title bars and section headings
        TitleMedium,   // 16 medium, list titles
        TitleSmall,    // 14 medium
        BodyLarge,     // 16, field text
        BodyMedium,    // 14, running text
        BodySmall,     // 12, supporting text and field messages
        LabelLarge,    // 14 medium, buttons
        LabelMedium,   // 12 medium, navigation labels
    };

    // The application font in the size and weight of the role.
    static QFont font(Role role);
};
