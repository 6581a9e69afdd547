/*
 * Looks up a pixel size and weight for the role and sets them on a copy of the application font,
 * so the family and other attributes follow the application.
 */
#include "toolkit/typography.h"

#include <QGuiApplication>

QFont Typography::font(Role role)
{
    struct Style
    {
        int pixelSize;
        QFont::Weight weight;
    };
    const Style style = [role]() -> Style {
        switch (role) {
        case Role::HeadlineSmall:
            return {24, QFont::Normal};
        case Role::TitleLarge:
            return {22, QFont::Normal};
        case Role::TitleMedium:
            return {16, QFont::Medium};
        case Role::TitleSmall:
            return {14, QFont::Medium};
        case Role::BodyLarge:
            return {16, QFont::Normal};
        case Role::BodyMedium:
            return {14, QFont::Normal};
        case Role::BodySmall:
            return {12, QFont::Normal};
        case Role::LabelLarge:
            return {14, QFont::Medium};
        case Role::LabelMedium:
            return {12, QFont::Medium};
        }
        // Each listed role returns above; a value outside the enum gets the BodyMedium style.
        return {14, QFont::Normal};
    }();
    QFont font = QGuiApplication::font();
    // Setting a pixel size replaces a point size that the application font may carry.
    font.setPixelSize(style.pixelSize);
    font.setWeight(style.weight);
    return font;
}
