/*
 * Lays a translucent layer over a window and keeps one dialog centred on it. Event filters on the
 * window and the dialog turn resizes and layout requests into calls to placeDialog, which works
 * out the geometry anew from the size hint and the layer's own size. The layer starts hidden, and
 * a press beside the dialog is only reported, so showing and closing are left to its user.
 */
#include "toolkit/dialog_scrim.h"

#include "toolkit/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int windowMargin = 24;
constexpr int minimumDialogWidth = 280;
constexpr int maximumDialogWidth = 560;
constexpr double scrimOpacity = 0.32;

} // namespace

DialogScrim::DialogScrim(QWidget *window)
    : QWidget(window), m_maximumDialogWidth(maximumDialogWidth)
{
    setObjectName(QStringLiteral("dialogScrim"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    hide();
}

void DialogScrim::setDialog(QWidget *dialog)
{
    m_dialog = dialog;
    dialog->setParent(this);
    dialog->installEventFilter(this);
    placeDialog();
}

void DialogScrim::setMaximumDialogWidth(int width)
{
    // Never below the minimum, because std::clamp in placeDialog needs its lower bound not to
    // exceed its upper one.
    m_maximumDialogWidth = std::max(width, minimumDialogWidth);
    placeDialog();
}

void DialogScrim::placeDialog()
{
    // A window resize or a new maximum width can arrive before setDialog.
    if (!m_dialog) {
        return;
    }
    const QSize hint = m_dialog->sizeHint();
    const int widthRoom = std::max(width() - 2 * windowMargin, 0);
    // The window's room has the last word, even over the minimum: a hint of 700 becomes 560, then
    // 452 in a window 500 wide, while a window 300 wide leaves 252.
    const int dialogWidth =
        std::min(std::clamp(hint.width(), minimumDialogWidth, m_maximumDialogWidth), widthRoom);
    const int wanted =
        m_dialog->hasHeightForWidth() ? m_dialog->heightForWidth(dialogWidth) : hint.height();
    const int dialogHeight = std::min(wanted, std::max(height() - 2 * windowMargin, 0));
    m_dialog->setGeometry((width() - dialogWidth) / 2, (height() - dialogHeight) / 2, dialogWidth,
                          dialogHeight);
}

bool DialogScrim::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The layer is resized first, since placeDialog reads its width and height.
        setGeometry(parentWidget()->rect());
        placeDialog();
    } else if (watched == m_dialog && event->type() == QEvent::LayoutRequest) {
        placeDialog();
    }
    return QWidget::eventFilter(watched, event);
}

void DialogScrim::paintEvent(QPaintEvent *)
{
    QColor scrim = Theme::scheme().scrim;
    scrim.setAlphaF(static_cast<float>(scrimOpacity));
    QPainter(this).fillRect(rect(), scrim);
}

void DialogScrim::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Presses that the dialog itself ignores travel up to this parent, so the position has to be
    // checked.
    if (!m_dialog || !m_dialog->geometry().contains(event->position().toPoint())) {
        emit clickedOutside();
    }
}
