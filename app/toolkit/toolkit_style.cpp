/*
 * Draws check boxes, radio buttons and down arrows itself and leaves other primitives and metrics
 * to the Fusion style it wraps. The drawing helpers read the applied scheme when they paint, so a
 * changed scheme shows at the next repaint without a new style object. They set pen, brush and
 * render hints without putting them back, because drawPrimitive() saves and restores the painter
 * around them.
 */
#include "toolkit/toolkit_style.h"

#include "toolkit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr int checkBoxSide = 18;
constexpr int radioSide = 20;

// A disabled control gives up its own colour, checked or not, for onSurface at 38 percent opacity.
QColor stateColor(const QStyleOption *option, const QColor &active)
{
    if (option->state & QStyle::State_Enabled) {
        return active;
    }
    QColor disabled = Theme::scheme().onSurface;
    disabled.setAlphaF(0.38F);
    return disabled;
}

void drawCheckBox(const QStyleOption *option, QPainter *painter)
{
    const ColorScheme &scheme = Theme::scheme();
    const bool on = option->state & QStyle::State_On;
    // A tristate box in its middle state carries State_NoChange instead of State_On, so both flags
    // are needed to tell the three looks apart.
    const bool partly = option->state & QStyle::State_NoChange;
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->setRenderHint(QPainter::Antialiasing);
    if (!on && !partly) {
        painter->setPen(QPen(stateColor(option, scheme.onSurfaceVariant), 2));
        painter->setBrush(Qt::NoBrush);
        // A 2-pixel pen straddles its path, so this second inset lines the outline up with the
        // filled box: in an 18-pixel rectangle the box spans 1 to 17, the path 2 to 16 and the ink
        // 1 to 17 again.
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateColor(option, scheme.primary));
    painter->drawRoundedRect(box, 2, 2);
    QPen mark(scheme.onPrimary, 2);
    mark.setCapStyle(Qt::SquareCap);
    painter->setPen(mark);
    // drawPath() also fills an open path, so a brush left set would fill the area between the arms
    // of the tick.
    painter->setBrush(Qt::NoBrush);
    if (partly) {
        painter->drawLine(QPointF(box.left() + 4, box.center().y()),
                          QPointF(box.right() - 4, box.center().y()));
        return;
    }
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    painter->drawPath(tick);
}

void drawRadioButton(const QStyleOption *option, QPainter *painter)
{
    const ColorScheme &scheme = Theme::scheme();
    const bool on = option->state & QStyle::State_On;
    const QColor color = stateColor(option, on ? scheme.primary : scheme.onSurfaceVariant);
    const QRectF ring = QRectF(option->rect).adjusted(2, 2, -2, -2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        // This overload takes radii, so a quarter of the width gives a dot half as wide as the
        // ring: in a 20-pixel rectangle the ring is 16 wide and the dot 8.
        painter->drawEllipse(ring.center(), ring.width() / 4, ring.height() / 4);
    }
}

void drawArrowDown(const QStyleOption *option, QPainter *painter)
{
    // QRect::center() works in whole pixels: for a width of 18 starting at 0 it gives 8, where
    // QRectF gives the true middle, 9.
    const QPointF centre = QRectF(option->rect).center();
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-5, -2.5));
    arrow.lineTo(centre + QPointF(5, -2.5));
    arrow.lineTo(centre + QPointF(0, 2.5));
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateColor(option, Theme::scheme().onSurfaceVariant));
    painter->drawPath(arrow);
}

} // namespace

// The proxy takes ownership of the Fusion style created here.
ToolkitStyle::ToolkitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

void ToolkitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    painter->save();
    switch (element) {
    case PE_IndicatorCheckBox:
        drawCheckBox(option, painter);
        break;
    case PE_IndicatorRadioButton:
        drawRadioButton(option, painter);
        break;
    case PE_IndicatorArrowDown:
        drawArrowDown(option, painter);
        break;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        break;
    }
    painter->restore();
}

int ToolkitStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                              const QWidget *widget) const
{
    // Layouts reserve these sizes for the indicators; the check box and radio drawing starts from
    // the rectangle it is handed, not from the constants.
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return checkBoxSide;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return radioSide;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
