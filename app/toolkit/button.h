#pragma once

#include <QPushButton>

// A push button in one of the kit's emphasis levels; the theme's style sheet draws each kind.
class Button final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Button)

public:
    enum class Kind
    {
        Filled,   // the main action of a page ("Save Settings")
        Tonal,    // a secondary action that still stands out
        Outlined, // a secondary action
        Text,     // dialog buttons and low-emphasis actions
        Danger,   // a destructive dialog action, in the error colour ("Delete")
    };

    explicit Button(const QString &text, Kind kind = Kind::Filled, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
