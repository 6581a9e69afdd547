/*
 * Draws and sizes a clickable row with an icon, a title and an optional subtitle. The icon, title,
 * click and pressed state come from QAbstractButton; only the subtitle is kept here. sizeHint()
 * and paintEvent() use the same fonts and spacing constants, so a change to one usually needs the
 * other.
 */
#include "toolkit/dialog_entry.h"

#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int iconSide = 24;
constexpr int padding = 16;
constexpr int iconGap = 16;

} // namespace

DialogEntry::DialogEntry(const QIcon &icon, const QString &title, const QString &subtitle,
                         QWidget *parent)
    : QAbstractButton(parent), m_subtitle(subtitle)
{
    setIcon(icon);
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Has the row repainted when the pointer enters or leaves, which the highlight in paintEvent()
    // relies on.
    setAttribute(Qt::WA_Hover);
}

QSize DialogEntry::sizeHint() const
{
    const QFontMetrics titleMetrics(Typography::font(Typography::Role::BodyLarge));
    // The wider of the two lines decides. Painting uses 72 pixels beside the text (16 + 24 + 16
    // and 16 at the right), so the third padding leaves 16 to spare.
    const int width = 3 * padding + iconSide + iconGap +
                      std::max(titleMetrics.horizontalAdvance(text()),
                               QFontMetrics(Typography::font(Typography::Role::BodyMedium))
                                   .horizontalAdvance(m_subtitle));
    return {width, m_subtitle.isEmpty() ? 56 : 72};
}

// Enter chooses the entry that has the focus, like Space.
void DialogEntry::keyPressEvent(QKeyEvent *event)
{
    // A held key chooses only once; its repeats go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DialogEntry::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    if (isDown() || underMouse() || hasFocus()) {
        QColor layer = scheme.onSurface;
        // Pressed wins over hovered or focused, and those two look alike.
        layer.setAlphaF(isDown() ? 0.12F : 0.08F);
        painter.fillRect(rect(), layer);
    }
    const QRect iconRect(padding, (height() - iconSide) / 2, iconSide, iconSide);
    icon().paint(&painter, iconRect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // QRect::right() is the last column inside the icon, 39 here, so the text starts at 39 + 1 +
    // 16 = 56.
    const int textLeft = iconRect.right() + 1 + iconGap;
    const QRect textArea(textLeft, 0, width() - textLeft - padding, height());
    const QFont titleFont = Typography::font(Typography::Role::BodyLarge);
    painter.setFont(titleFont);
    painter.setPen(scheme.onSurface);
    if (m_subtitle.isEmpty()) {
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, text());
        return;
    }
    const QFont subtitleFont = Typography::font(Typography::Role::BodyMedium);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // Centres both lines as one block: in a row 72 high, lines of 24 and 20 start at 14 and 38.
    const int top = (height() - titleHeight - subtitleHeight) / 2;
    painter.drawText(QRect(textLeft, top, textArea.width(), titleHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    painter.setFont(subtitleFont);
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRect(textLeft, top + titleHeight, textArea.width(), subtitleHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, m_subtitle);
}
