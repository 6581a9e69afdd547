/*
 * Draws a field's rounded border and the label set into its top edge. The state picks the colours
 * and the border width; the label's area is clipped out while the border is drawn, and the text is
 * painted afterwards with clipping off. The painter gets its former state back at the end.
 */
#include "toolkit/field_outline.h"

#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cornerRadius = 4;

QColor faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

void FieldOutline::paint(QPainter *painter, const QRectF &area, const QString &floatingLabel,
                         const State &state)
{
    const ColorScheme &scheme = Theme::scheme();
    // A failure outranks focus, and the disabled colour below outranks both.
    QColor accent = state.failed ? scheme.error : (state.focused ? scheme.primary : scheme.outline);
    if (!state.enabled) {
        accent = faded(scheme.onSurface, 0.12);
    }
    const qreal borderWidth = state.focused ? 2 : 1;
    // A pen is centred on its path, so the box shrinks by half the border: a focused border 2 wide
    // is inset by 1 and stays within the area.
    const QRectF box =
        area.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    const QFont labelFont = Typography::font(Typography::Role::BodySmall);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!floatingLabel.isEmpty()) {
        // The border leaves a gap for the label that sits on it.
        const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(floatingLabel);
        QPainterPath gap;
        // The gap starts at 12 and the text at 16, which leaves 4 clear on either side of the
        // label; hence labelWidth + 8.
        gap.addRect(
            QRectF(box.left() + 12, box.top() - borderWidth, labelWidth + 8, 2 * borderWidth + 1));
        QPainterPath everything;
        everything.addRect(area.adjusted(-2, -2, 2, 2));
        painter->setClipPath(everything.subtracted(gap));
    }
    painter->setPen(QPen(accent, borderWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box, cornerRadius, cornerRadius);
    // The label reaches above and below the gap, so it would be cut off if the clip stayed on.
    painter->setClipping(false);

    if (!floatingLabel.isEmpty()) {
        painter->setPen(labelColor(state));
        painter->setFont(labelFont);
        const int labelHeight = QFontMetrics(labelFont).height();
        // Centred on the top border, half of the label's height lies above the box.
        painter->drawText(
            QRectF(box.left() + 16, box.top() - labelHeight / 2.0, box.width() - 32, labelHeight),
            Qt::AlignLeft | Qt::AlignVCenter, floatingLabel);
    }
    painter->restore();
}

QColor FieldOutline::labelColor(const State &state)
{
    const ColorScheme &scheme = Theme::scheme();
    if (!state.enabled) {
        return faded(scheme.onSurface, 0.38);
    }
    return state.failed ? scheme.error : (state.focused ? scheme.primary : scheme.onSurfaceVariant);
}
