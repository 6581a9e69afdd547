/*
 * Floats a button over its parent outside any layout, placing it on construction and again
 * whenever the event filter sees the parent resize. The widget is larger than the visible button,
 * so the shadow fits within its own area. Placement and painting both rely on the same shadowRoom
 * and have to change together.
 */
#include "toolkit/floating_action_button.h"

#include "toolkit/theme.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int side = 56;
constexpr int iconSide = 24;
constexpr int margin = 16;
constexpr int shadowRoom = 6;

} // namespace

FloatingActionButton::FloatingActionButton(const QIcon &icon, const QString &toolTip,
                                           QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("floatingActionButton"));
    setIcon(icon);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
    // The parent must not be null: it is used here and in placeInParent without a check.
    parent->installEventFilter(this);
    placeInParent();
    // Puts the button above the siblings that exist by now; children added to the parent later are
    // stacked over it.
    raise();
}

void FloatingActionButton::setShape(Shape shape)
{
    m_shape = shape;
    update();
}

QSize FloatingActionButton::sizeHint() const
{
    return {side + shadowRoom, side + shadowRoom};
}

bool FloatingActionButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        placeInParent();
    }
    return QAbstractButton::eventFilter(watched, event);
}

void FloatingActionButton::placeInParent()
{
    const QRect area = parentWidget()->rect();
    // QRect::right() is left + width - 1, hence the + 1. With a parent 400 wide the widget starts
    // at 400 - 16 - 56 - 3 = 325, and the painted button, 3 further in, ends at 384, 16 from the
    // edge.
    move(area.right() + 1 - margin - side - shadowRoom / 2,
         area.bottom() + 1 - margin - side - shadowRoom / 2);
}

void FloatingActionButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sits 1.5 from the top, not 3, which leaves 4.5 below for the shadow that is shifted down by
    // 2.
    const QRectF button(shadowRoom / 2.0, shadowRoom / 4.0, side, side);
    const qreal radius = m_shape == Shape::Circular ? side / 2.0 : 16;
    painter.setPen(Qt::NoPen);
    // A soft shadow in a few widening, fading rings.
    for (int ring = 3; ring >= 1; --ring) {
        // The widest ring comes first with an alpha of 0.05 and the narrowest last with 0.15, so
        // the overlapping rings grow darker towards the button.
        QColor shadow = scheme.shadow;
        shadow.setAlphaF(0.05F * static_cast<float>(4 - ring));
        painter.setBrush(shadow);
        painter.drawRoundedRect(button.translated(0, 2).adjusted(-ring, -ring / 2.0, ring, ring),
                                radius + ring, radius + ring);
    }
    painter.setBrush(scheme.primaryContainer);
    painter.drawRoundedRect(button, radius, radius);
    if (isDown() || underMouse() || hasFocus()) {
        QColor layer = scheme.onPrimaryContainer;
        layer.setAlphaF(isDown() ? 0.12F : 0.08F);
        painter.setBrush(layer);
        painter.drawRoundedRect(button, radius, radius);
    }
    const QRectF iconRect(button.center() - QPointF(iconSide / 2.0, iconSide / 2.0),
                          QSizeF(iconSide, iconSide));
    icon().paint(&painter, iconRect.toRect(), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
