#pragma once

#include <QFrame>

// A surface with rounded corners that groups related content.
class Card final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    enum class Style
    {
        Filled,   // a quiet fill that sets the card off the page
        Outlined, // the page's colour with a thin border
    };

    explicit Card(Style style = Style::Filled, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};
