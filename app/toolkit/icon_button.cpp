/*
 * Paints a tool button by hand as an icon on a round highlight, without the style's frame. The
 * size is fixed, so layouts neither stretch nor squeeze the circle.
 */
#include "toolkit/icon_button.h"

#include "toolkit/theme.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

constexpr int side = 40;
constexpr int iconSide = 24;

} // namespace

IconButton::IconButton(const QIcon &icon, const QString &toolTip, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(icon);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setIconSize(QSize(iconSide, iconSide));
    setCursor(Qt::PointingHandCursor);
    setPopupMode(QToolButton::InstantPopup);
    // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() test
    // in paintEvent needs.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
}

QSize IconButton::sizeHint() const
{
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button gets no highlight, even with the pointer over it.
    if (isEnabled() && (isDown() || underMouse() || hasFocus())) {
        QColor layer = Theme::scheme().onSurfaceVariant;
        layer.setAlphaF(isDown() ? 0.12F : 0.08F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer);
        painter.drawEllipse(rect());
    }
    // Centres the icon: (40 - 24) / 2 leaves 8 on each side.
    const QRect iconRect((width() - iconSide) / 2, (height() - iconSide) / 2, iconSide, iconSide);
    icon().paint(&painter, iconRect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
