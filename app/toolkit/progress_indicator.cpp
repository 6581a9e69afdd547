/*
 * Draws an arc from the value of an endlessly looping animation that runs from 0 to 1. Each new
 * value requests a repaint, and paintEvent() works out the arc from that value alone. Showing the
 * widget starts the animation and hiding it stops it, so a hidden indicator causes no timer work.
 */
#include "toolkit/progress_indicator.h"

#include "toolkit/theme.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr int side = 48;
constexpr qreal strokeWidth = 4;
constexpr int turnMilliseconds = 1400;

} // namespace

ProgressIndicator::ProgressIndicator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(turnMilliseconds);
    // A loop count of -1 repeats until stop() is called.
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool ProgressIndicator::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

QSize ProgressIndicator::sizeHint() const
{
    return {side, side};
}

void ProgressIndicator::showEvent(QShowEvent *event)
{
    m_animation.start();
    QWidget::showEvent(event);
}

void ProgressIndicator::hideEvent(QHideEvent *event)
{
    m_animation.stop();
    QWidget::hideEvent(event);
}

void ProgressIndicator::paintEvent(QPaintEvent *)
{
    const qreal progress = m_animation.currentValue().toReal();
    // The arc turns once per cycle while its length swells and shrinks between 10 and 270 degrees.
    const qreal rotation = progress * 360 * 2;
    // The cosine makes the length change smoothly: 10 degrees at progress 0, 270 at 0.5 and 10
    // again at 1, so the length does not jump when the loop restarts.
    const qreal span = 10 + 260 * (0.5 - 0.5 * std::cos(progress * 2 * std::numbers::pi));
    // The pen straddles the circle, so half its width falls outside. At 48 by 48 the diameter is
    // 40 and the stroke reaches 44, which keeps it within the widget.
    const qreal diameter = std::min(width(), height()) - strokeWidth - 4;
    const QRectF circle(QPointF((width() - diameter) / 2, (height() - diameter) / 2),
                        QSizeF(diameter, diameter));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::scheme().primary, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt takes arc angles in sixteenths of a degree, and negative ones run clockwise.
    painter.drawArc(circle, static_cast<int>(-rotation * 16), static_cast<int>(-span * 16));
}
