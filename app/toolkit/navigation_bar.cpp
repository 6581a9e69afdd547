/*
 * Draws a row of equally wide destinations and turns clicks and the Left and Right keys into a
 * selection. Painting and hit testing share the same rectangles, so what is drawn and what reacts
 * stay aligned. Mouse and keyboard both end in chooseDestination(), which selects and then emits
 * the signal, while setSelectedIndex() alone changes the selection silently. The pressed and
 * hovered indices use -1 for none and affect the painting; the pressed one also decides whether a
 * release counts as a click.
 */
#include "toolkit/navigation_bar.h"

#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr int barHeight = 80;
constexpr int indicatorWidth = 64;
constexpr int indicatorHeight = 32;
constexpr int iconSide = 24;
constexpr int minimumDestinationWidth = 80;

} // namespace

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationBar"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int NavigationBar::addDestination(const QIcon &icon, const QString &label)
{
    m_destinations.push_back({icon, label});
    // The size hint grows by 80 pixels with each destination, so the surrounding layout has to ask
    // again.
    updateGeometry();
    update();
    return count() - 1;
}

int NavigationBar::count() const
{
    return static_cast<int>(m_destinations.size());
}

QString NavigationBar::label(int index) const
{
    // An index out of range throws std::out_of_range; a negative one turns into a huge unsigned
    // value and throws too.
    return m_destinations.at(static_cast<std::size_t>(index)).label;
}

int NavigationBar::selectedIndex() const
{
    return m_selected;
}

void NavigationBar::setSelectedIndex(int index)
{
    if (index != m_selected && index >= 0 && index < count()) {
        m_selected = index;
        update();
        // The destinations are not widgets, so assistive technology is told of the change by child
        // index. The focus event is needed as well because the keyboard focus stays on the bar
        // while the selection moves inside it.
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void NavigationBar::chooseDestination(int index)
{
    // Checked here too, because setSelectedIndex() ignores a bad index without saying so and the
    // signal would still carry it.
    if (index < 0 || index >= count())
        return;
    setSelectedIndex(index);
    emit destinationSelected(index);
}

QSize NavigationBar::sizeHint() const
{
    return {count() * minimumDestinationWidth, barHeight};
}

QSize NavigationBar::minimumSizeHint() const
{
    return sizeHint();
}

QRect NavigationBar::destinationRect(int index) const
{
    // Both edges come from the same formula, so neighbours meet without gaps and the rounding is
    // spread: a width of 100 with three destinations gives edges 0, 33, 66 and 100. The max()
    // avoids dividing by zero in an empty bar.
    const int left = width() * index / std::max(count(), 1);
    const int right = width() * (index + 1) / std::max(count(), 1);
    return {left, 0, right - left, height()};
}

int NavigationBar::destinationAt(const QPoint &position) const
{
    for (int index = 0; index < count(); ++index) {
        if (destinationRect(index).contains(position)) {
            return index;
        }
    }
    return -1;
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), scheme.surfaceContainer);
    const QFont labelFont = Typography::font(Typography::Role::LabelMedium);
    painter.setFont(labelFont);
    const int labelHeight = QFontMetrics(labelFont).height();
    // Centres indicator, gap and label as one block: a bar 80 high with a label 16 high starts it
    // at 14.
    const int contentTop = (height() - indicatorHeight - 4 - labelHeight) / 2;
    for (int index = 0; index < count(); ++index) {
        const Destination &destination = m_destinations[static_cast<std::size_t>(index)];
        const QRect area = destinationRect(index);
        // QRect::center() rounds down for even widths, hence the + 1: an area from 0 to 79 has its
        // centre at 39, and the indicator starts at 8, leaving 8 on either side.
        const QRect indicator(area.center().x() - indicatorWidth / 2 + 1, contentTop,
                              indicatorWidth, indicatorHeight);
        const bool selected = index == m_selected;
        painter.setPen(Qt::NoPen);
        if (selected) {
            painter.setBrush(scheme.secondaryContainer);
            painter.drawRoundedRect(indicator, indicatorHeight / 2.0, indicatorHeight / 2.0);
        }
        // One translucent layer covers all three states, and pressed wins over the others.
        // Keyboard focus shows on the selected destination.
        if (index == m_pressed || index == m_hovered || (hasFocus() && selected)) {
            QColor layer = scheme.onSurface;
            layer.setAlphaF(index == m_pressed ? 0.12F : 0.08F);
            painter.setBrush(layer);
            painter.drawRoundedRect(indicator, indicatorHeight / 2.0, indicatorHeight / 2.0);
        }
        const QRect iconRect(indicator.center().x() - iconSide / 2 + 1,
                             indicator.center().y() - iconSide / 2 + 1, iconSide, iconSide);
        destination.icon.paint(&painter, iconRect, Qt::AlignCenter,
                               selected ? QIcon::Selected : QIcon::Normal);
        painter.setPen(selected ? scheme.onSurface : scheme.onSurfaceVariant);
        // QRect::bottom() is the last row inside the rectangle, so + 1 steps past it before the
        // gap of 4.
        painter.drawText(QRect(area.left(), indicator.bottom() + 1 + 4, area.width(), labelHeight),
                         Qt::AlignHCenter | Qt::AlignTop, destination.label);
    }
}

void NavigationBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = destinationAt(event->position().toPoint());
        update();
    }
}

void NavigationBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int released = destinationAt(event->position().toPoint());
    const int pressed = std::exchange(m_pressed, -1);
    update();
    // A click counts when press and release hit the same destination; the first test is needed
    // because two misses would match as -1.
    if (released >= 0 && released == pressed) {
        chooseDestination(released);
    }
}

void NavigationBar::keyPressEvent(QKeyEvent *event)
{
    int target = m_selected;
    switch (event->key()) {
    case Qt::Key_Left:
        target = std::max(m_selected - 1, 0);
        break;
    case Qt::Key_Right:
        // The ends do not wrap. In an empty bar this yields -1, which chooseDestination() rejects.
        target = std::min(m_selected + 1, count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (target != m_selected) {
        chooseDestination(target);
    }
}

bool NavigationBar::event(QEvent *event)
{
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        m_hovered = destinationAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        update();
    } else if (event->type() == QEvent::HoverLeave) {
        m_hovered = -1;
        update();
    }
    // Passed on in every case, since the base class dispatches the paint, mouse and key events
    // from here.
    return QWidget::event(event);
}
