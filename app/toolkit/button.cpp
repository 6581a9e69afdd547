/*
 * Publishes the button's kind as a text property that style sheet selectors can match.
 */
#include "toolkit/button.h"

namespace {

const char *kindName(Button::Kind kind)
{
    switch (kind) {
    case Button::Kind::Filled:
        return "filled";
    case Button::Kind::Tonal:
        return "tonal";
    case Button::Kind::Outlined:
        return "outlined";
    case Button::Kind::Text:
        return "text";
    case Button::Kind::Danger:
        return "danger";
    }
    return "filled";
}

} // namespace

Button::Button(const QString &text, Kind kind, QWidget *parent)
    : QPushButton(text, parent), m_kind(kind)
{
    setProperty("kind", QString::fromLatin1(kindName(kind)));
    setCursor(Qt::PointingHandCursor);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the focused one.
    setAutoDefault(false);
}
