/*
 * Runs queued messages through one bar per window: showMessage() appends, showNext() takes the
 * front entry, shows it and starts the timer, and finishCurrent() hides the bar at the timeout and
 * calls showNext() again. m_showing tells whether the bar is busy, and m_current counts only while
 * it is set. The bar is a child of the window outside the window's layout, so it computes its own
 * geometry and watches for resizes through an event filter.
 */
#include "toolkit/transient_messages.h"

#include "toolkit/dialog_scrim.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = 16;
constexpr int widestBar = 600;

} // namespace

TransientMessages *TransientMessages::of(QWidget *widget)
{
    if (!widget) {
        return nullptr;
    }
    QWidget *window = widget->window();
    // The window's own child list serves as the registry, so there is no table to clear when a
    // window is destroyed together with its bar.
    if (auto *existing =
            window->findChild<TransientMessages *>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new TransientMessages(window);
}

TransientMessages::TransientMessages(QWidget *window) : QWidget(window), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("transientMessages"));
    // Clicks go through to the controls that the bar covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setObjectName(QStringLiteral("transientMessageText"));
    m_label->setWordWrap(true);
    // Messages end in error texts and file paths from outside: shown as they are, never as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Typography::font(Typography::Role::BodyMedium));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().onInverseSurface);
    m_label->setPalette(palette);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    // A precise timer never fires early, so a message is never cut short.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TransientMessages::finishCurrent);
    // The window does not resize a child outside its layout, so its resize events have to be
    // watched.
    window->installEventFilter(this);
    // A child hidden explicitly stays hidden when its parent is shown, which keeps an empty bar
    // off the screen.
    hide();
}

void TransientMessages::showMessage(const QString &text, std::chrono::milliseconds duration)
{
    m_pending.push_back({text, duration});
    // While a message is up the new one just waits in the queue, and finishCurrent() moves on to
    // it.
    if (!m_showing) {
        showNext();
    }
}

QString TransientMessages::currentMessage() const
{
    return m_showing ? m_current.text : QString();
}

std::chrono::milliseconds TransientMessages::currentDuration() const
{
    return m_showing ? m_current.duration : std::chrono::milliseconds(0);
}

QStringList TransientMessages::pendingMessages() const
{
    QStringList texts;
    for (const Message &message : m_pending) {
        texts.append(message.text);
    }
    return texts;
}

void TransientMessages::setTimeScale(double scale)
{
    m_timeScale = scale;
}

void TransientMessages::showNext()
{
    if (m_pending.empty()) {
        return;
    }
    m_current = m_pending.front();
    m_pending.pop_front();
    m_showing = true;
    m_label->setText(m_current.text);
    // Placed after the text is set, because the bar's height depends on how that text wraps.
    placeInWindow();
    show();
    // Above the pages, below any open dialog.
    raise();
    const auto scrims =
        parentWidget()->findChildren<DialogScrim *>(QString(), Qt::FindDirectChildrenOnly);
    // raise() has put the bar above an open scrim too, so it is moved back down. Child order
    // follows stacking order, so the first visible scrim is the lowest, and going under it puts
    // the bar under the others as well.
    const auto openScrim = std::find_if(
        scrims.begin(), scrims.end(), [](const DialogScrim *scrim) { return scrim->isVisible(); });
    if (openScrim != scrims.end()) {
        stackUnder(*openScrim);
    }
    // Read out by screen readers, which have no other way to learn of a message.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // The scale applies to this start alone: 4000 ms at a scale of 0.01 runs for 40 ms, while
    // currentDuration() still reports 4000.
    m_timer.start(std::chrono::milliseconds(
        std::llround(static_cast<double>(m_current.duration.count()) * m_timeScale)));
    emit messageShown(m_current.text);
}

void TransientMessages::finishCurrent()
{
    m_showing = false;
    hide();
    const QString text = m_current.text;
    emit messageHidden(text);
    showNext();
}

void TransientMessages::placeInWindow()
{
    const QRect area = parentWidget()->rect();
    // A window 400 wide gets a bar of 368, one 1000 wide the limit of 600.
    const int width = std::min(area.width() - 2 * margin, widestBar);
    const int height = std::max(48, layout()->totalHeightForWidth(width));
    // QRect::bottom() is the last row inside, hence the + 1: in a window 800 high a bar of 48
    // starts at 736 and leaves 16 below it.
    setGeometry(area.center().x() - width / 2, area.bottom() + 1 - margin - height, width, height);
}

bool TransientMessages::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden bar can ignore resizes, since showNext() places it afresh for each message.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showing) {
        placeInWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void TransientMessages::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::scheme().inverseSurface);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

void showTransientMessage(QWidget *widget, const QString &text, std::chrono::milliseconds duration)
{
    TransientMessages::of(widget)->showMessage(text, duration);
}
