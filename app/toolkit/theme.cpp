/*
 * Holds the application's one colour scheme and turns it into what Qt styles widgets with: a
 * palette and a style sheet. apply() replaces the stored scheme and then sets the style, font,
 * palette and sheet for the whole application, so it needs a QApplication. scheme() hands out a
 * reference to that same stored object, so later reads through it see the new colours, while
 * colours copied out earlier do not follow.
 */
#include "toolkit/theme.h"

#include "toolkit/toolkit_style.h"
#include "toolkit/typography.h"

#include <QApplication>
#include <QPalette>

namespace {

// Built from the default seed on first use, so scheme() gives usable colours even before apply()
// has been called, whatever order static objects are set up in.
ColorScheme &appliedScheme()
{
    static ColorScheme scheme = ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed));
    return scheme;
}

// The colour of a state layer (hover, press) of `overlay` at `opacity` drawn over `base`.
QColor blend(const QColor &base, const QColor &overlay, double opacity)
{
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest whole: 255 under 0 at
    // 0.08 gives 234.6 + 0.5, hence 235. Opacity must lie between 0 and 1 for the result to stay a
    // valid channel.
    const auto mix = [opacity](int under, int over) {
        return static_cast<int>(under + (over - under) * opacity + 0.5);
    };
    // The result is opaque; any alpha in the two colours is dropped.
    return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()),
                  mix(base.blue(), overlay.blue()));
}

// Alpha is written on the scale of 0 to 255 like the other channels, so an opaque colour ends in
// 255.
QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Replaces the colour's alpha rather than scaling it; the colour comes by value, so the caller's
// own is untouched.
QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

const ColorScheme &Theme::scheme()
{
    return appliedScheme();
}

// Only computes a scheme; nothing on screen changes until it is passed to apply().
ColorScheme Theme::schemeFor(ColorScheme::Brightness brightness)
{
    return ColorScheme::fromSeed(QColor::fromRgba(defaultSeed), brightness);
}

void Theme::apply(const ColorScheme &scheme)
{
    // Stored first, so that code reading scheme() while the calls below restyle the widgets
    // already gets the new colours.
    appliedScheme() = scheme;
    // The application takes ownership of the style. Changing the style can reset the palette, so
    // the palette is set after it.
    QApplication::setStyle(new ToolkitStyle);
    QApplication::setFont(Typography::font(Typography::Role::BodyMedium));
    QApplication::setPalette(paletteFor(scheme));
    qApp->setStyleSheet(styleSheetFor(scheme));
}

QPalette Theme::paletteFor(const ColorScheme &scheme)
{
    // setColor() without a group sets the active, inactive and disabled colours together. The
    // faded disabled text therefore has to be set last, or these calls would overwrite it.
    QPalette palette;
    palette.setColor(QPalette::Window, scheme.surface);
    palette.setColor(QPalette::WindowText, scheme.onSurface);
    palette.setColor(QPalette::Base, scheme.surface);
    palette.setColor(QPalette::AlternateBase, scheme.surfaceContainerLow);
    palette.setColor(QPalette::Text, scheme.onSurface);
    palette.setColor(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    palette.setColor(QPalette::Button, scheme.surfaceContainerLow);
    palette.setColor(QPalette::ButtonText, scheme.primary);
    palette.setColor(QPalette::BrightText, scheme.error);
    palette.setColor(QPalette::Highlight, scheme.primary);
    palette.setColor(QPalette::HighlightedText, scheme.onPrimary);
    palette.setColor(QPalette::Link, scheme.primary);
    palette.setColor(QPalette::LinkVisited, scheme.tertiary);
    palette.setColor(QPalette::ToolTipBase, scheme.inverseSurface);
    palette.setColor(QPalette::ToolTipText, scheme.onInverseSurface);
    palette.setColor(QPalette::Light, scheme.surfaceContainerLowest);
    palette.setColor(QPalette::Midlight, scheme.outlineVariant);
    palette.setColor(QPalette::Mid, scheme.outline);
    palette.setColor(QPalette::Dark, scheme.onSurfaceVariant);
    palette.setColor(QPalette::Shadow, scheme.shadow);
    const QColor disabledText = withAlpha(scheme.onSurface, 0.38);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Builds the sheet piece by piece, and the order matters: of two rules equally specific, the later
// one wins. Where a focused field gets a thicker border its padding shrinks to match, as in the
// drop-down's 1 + 4 = 2 + 3 and 1 + 12 = 2 + 11, so the content does not shift when the focus
// arrives.
QString Theme::styleSheetFor(const ColorScheme &s)
{
    const QColor disabledFill = withAlpha(s.onSurface, 0.12);
    const QColor disabledText = withAlpha(s.onSurface, 0.38);
    QString sheet;
    sheet +=
        QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: 4px;"
                       " padding: 4px 8px; }\n")
            .arg(css(s.inverseSurface), css(s.onInverseSurface));

    // Buttons: a pill 40 high; the kind property chooses filled, tonal, outlined, text or danger.
    sheet +=
        QStringLiteral("QPushButton { min-height: 40px; border-radius: 20px; padding: 0 24px;"
                       " font-weight: 500; border: none; background: transparent; color: %1; }\n"
                       "QPushButton:disabled { color: %2; }\n")
            .arg(css(s.primary), css(disabledText));
    // The states run from focus through hover and pressed to disabled, so a focused button under
    // the pointer shows the hover fill, and a pressed one the stronger fill again. The kind is a
    // dynamic property that Qt reads when it polishes the widget, so a button whose kind changes
    // later must be polished again to follow.
    const auto filled = [&](const QString &kind, const QColor &fill, const QColor &text) {
        // The focused button shows it, so Enter's target can be seen.
        return QStringLiteral("QPushButton[kind=\"%1\"] { background: %2; color: %3; }\n"
                              "QPushButton[kind=\"%1\"]:focus { background: %5; }\n"
                              "QPushButton[kind=\"%1\"]:hover { background: %4; }\n"
                              "QPushButton[kind=\"%1\"]:pressed { background: %5; }\n"
                              "QPushButton[kind=\"%1\"]:disabled { background: %6; color: %7; }\n")
            .arg(kind, css(fill), css(text), css(blend(fill, text, 0.08)),
                 css(blend(fill, text, 0.12)), css(disabledFill), css(disabledText));
    };
    sheet += filled(QStringLiteral("filled"), s.primary, s.onPrimary);
    sheet += filled(QStringLiteral("tonal"), s.secondaryContainer, s.onSecondaryContainer);
    // These buttons have no fill of their own, so their states use the text colour made
    // translucent, which works on whatever lies behind. The extra declarations go into the kind's
    // base rule, where they override the general button's border or padding.
    const auto flat = [&](const QString &kind, const QColor &text, const QString &extra) {
        return QStringLiteral("QPushButton[kind=\"%1\"] { color: %2; %3 }\n"
                              "QPushButton[kind=\"%1\"]:focus { background: %5; }\n"
                              "QPushButton[kind=\"%1\"]:hover { background: %4; }\n"
                              "QPushButton[kind=\"%1\"]:pressed { background: %5; }\n"
                              "QPushButton[kind=\"%1\"]:disabled { color: %6; }\n")
            .arg(kind, css(text), extra, css(withAlpha(text, 0.08)), css(withAlpha(text, 0.12)),
                 css(disabledText));
    };
    // The border colour is filled in before the text is handed over, as flat() inserts it
    // unchanged.
    sheet += flat(QStringLiteral("outlined"), s.primary,
                  QStringLiteral("border: 1px solid %1;").arg(css(s.outline)));
    sheet += flat(QStringLiteral("text"), s.primary, QStringLiteral("padding: 0 12px;"));
    sheet += flat(QStringLiteral("danger"), s.error, QStringLiteral("padding: 0 12px;"));

    // Drop-down fields look like the outlined text fields beside them.
    sheet += QStringLiteral("QComboBox { min-height: 40px; padding: 4px 12px; border: 1px solid %1;"
                            " border-radius: 4px; background: transparent; color: %2; }\n"
                            "QComboBox:focus { border: 2px solid %3; padding: 3px 11px; }\n"
                            "QComboBox QAbstractItemView { background: %4; border: none;"
                            " outline: none; selection-background-color: %5;"
                            " selection-color: %2; padding: 4px 0; }\n")
                 .arg(css(s.outline), css(s.onSurface), css(s.primary), css(s.surfaceContainer),
                      css(s.secondaryContainer));

    // The highlighted item is blended with the menu's own background, which gives an opaque
    // colour.
    sheet += QStringLiteral("QMenu { background: %1; color: %2; border: none; border-radius: 4px;"
                            " padding: 8px 0; }\n"
                            "QMenu::item { min-height: 48px; padding: 0 12px; }\n"
                            "QMenu::item:selected { background: %3; }\n")
                 .arg(css(s.surfaceContainer), css(s.onSurface),
                      css(blend(s.surfaceContainer, s.onSurface, 0.08)));

    sheet += QStringLiteral("QCheckBox, QRadioButton { spacing: 12px; min-height: 40px; }\n");

    // Zero-sized line controls remove the arrow buttons. The handle's minimum length keeps it
    // large enough to grab on very long pages, and both directions are given because one rule
    // serves vertical and horizontal bars.
    sheet += QStringLiteral(
                 "QScrollArea { background: transparent; border: none; }\n"
                 "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }\n"
                 "QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }\n"
                 "QScrollBar::handle { background: %1; border-radius: 2px; min-height: 32px;"
                 " min-width: 32px; }\n"
                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
                 .arg(css(s.outlineVariant));
    return sheet;
}
