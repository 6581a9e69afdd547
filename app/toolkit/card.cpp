/*
 * Paints a rounded panel, reading its colours from the current scheme at each paint, with a 16
 * pixel margin kept for the content.
 */
#include "toolkit/card.h"

#include "toolkit/theme.h"

#include <QPainter>

namespace {

constexpr qreal cornerRadius = 12;

} // namespace

Card::Card(Style style, QWidget *parent) : QFrame(parent), m_style(style)
{
    setContentsMargins(16, 16, 16, 16);
}

void Card::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_style == Style::Outlined) {
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(scheme.surface);
        // The pen is centred on the path, so the half pixel inset keeps the whole 1 pixel border
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                                cornerRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.surfaceContainerHighest);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
}
