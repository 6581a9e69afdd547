#pragma once

#include <QColor>
#include <QIconEngine>
#include <QPainterPath>

// Renders a 24 by 24 vector path at whatever pixel size is asked for.
class PathIconEngine final : public QIconEngine
{
public:
    PathIconEngine(QPainterPath path, QColor color, QColor selectedColor);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

    // Fills `path` (in 24 by 24 units) scaled into the centred square of `rect`.
    static void fill(QPainter *painter, const QPainterPath &path, const QRectF &rect,
                     const QColor &color);

private:
    QColor colorFor(QIcon::Mode mode) const;

    QPainterPath m_path;
    QColor m_color;
    QColor m_selectedColor;
};
