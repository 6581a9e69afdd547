/*
 * Draws an icon from a vector path each time it is asked for, so it stays sharp at any size.
 * pixmap() goes through paint(), which ends in the static fill(), so both routes give the same
 * picture. The mode picks the colour in colorFor(); the on or off state is ignored.
 */
#include "toolkit/path_icon_engine.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr qreal gridSize = 24;
constexpr double disabledOpacity = 0.38;

} // namespace

PathIconEngine::PathIconEngine(QPainterPath path, QColor color, QColor selectedColor)
    : m_path(std::move(path)), m_color(std::move(color)), m_selectedColor(std::move(selectedColor))
{}

void PathIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    fill(painter, m_path, rect, colorFor(mode));
}

QPixmap PathIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIconEngine *PathIconEngine::clone() const
{
    return new PathIconEngine(m_path, m_color, m_selectedColor);
}

void PathIconEngine::fill(QPainter *painter, const QPainterPath &path, const QRectF &rect,
                          const QColor &color)
{
    // A rect of 48 by 32 gives a side of 32, a scale of 32 / 24 and a left offset of 24 - 16 = 8.
    const qreal side = std::min(rect.width(), rect.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.center() - QPointF(side / 2, side / 2));
    painter->scale(side / gridSize, side / gridSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPath(path);
    painter->restore();
}

QColor PathIconEngine::colorFor(QIcon::Mode mode) const
{
    if (mode == QIcon::Disabled) {
        QColor faded = m_color;
        faded.setAlphaF(static_cast<float>(m_color.alphaF() * disabledOpacity));
        return faded;
    }
    // An invalid selected colour means that the icon keeps its normal colour when selected.
    if (mode == QIcon::Selected && m_selectedColor.isValid()) {
        return m_selectedColor;
    }
    return m_color;
}
