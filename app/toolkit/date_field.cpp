/*
 * Combines a line editor, a message label and a painted outline with a calendar icon into one date
 * input. Typed text is read by validate(), which runs when editing finishes or when a caller asks;
 * it either accepts the text, rewrites it in the shown pattern and emits dateEdited(), or shows a
 * message. The last accepted or set text is the shared state that decides whether there is
 * anything to read. Showing or hiding the message changes the height the field asks for.
 */
#include "toolkit/date_field.h"

#include "toolkit/accessibility.h"
#include "toolkit/field_outline.h"
#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int boxHeight = 56;
constexpr int padding = 16;
constexpr int iconSide = 24;
constexpr int messageGap = 4;

const QString shownPattern = QStringLiteral("MM/dd/yyyy");

// Also without leading zeros ("3/7/2021"), as dates are often typed.
QDate readDate(const QString &text)
{
    // The two-digit pattern does not match "3/7/2021", so the second one reads it; text that
    // matches neither gives an invalid date.
    for (const QString &pattern : {shownPattern, QStringLiteral("M/d/yyyy")}) {
        const QDate date = QDate::fromString(text, pattern);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

DateField::DateField(const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_label(label), m_editor(new QLineEdit(this)),
      m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("dateField"));
    setCursor(Qt::PointingHandCursor);
    // The keyboard goes to the text; the field itself is only clicked.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const ColorScheme &scheme = Theme::scheme();
    m_editor->setObjectName(QStringLiteral("dateEditor"));
    m_editor->setFrame(false);
    m_editor->setFont(Typography::font(Typography::Role::BodyLarge));
    m_editor->setCursor(Qt::IBeamCursor);
    m_editor->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    QPalette editorPalette = m_editor->palette();
    editorPalette.setColor(QPalette::Text, scheme.onSurface);
    editorPalette.setColor(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    m_editor->setPalette(editorPalette);
    m_editor->setAccessibleName(Accessibility::spokenLabel(label));
    // Keys and focus changes arrive at the editor, not at the field, so the field has to watch
    // them there.
    m_editor->installEventFilter(this);
    // Emitted on Enter and when the editor loses the focus.
    connect(m_editor, &QLineEdit::editingFinished, this, &DateField::validate);
    connect(m_editor, &QLineEdit::textEdited, this, [this] { update(); });
    setFocusProxy(m_editor);

    m_message->setObjectName(QStringLiteral("errorText"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(Typography::font(Typography::Role::BodySmall));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(padding, 0, padding, 0);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, scheme.error);
    m_message->setPalette(messagePalette);
    m_message->hide();
    setAccessibleName(Accessibility::spokenLabel(label));
}

// The editor loses its focus while the children go, and would check a field that is gone.
DateField::~DateField()
{
    disconnect(m_editor, nullptr, this, nullptr);
}

void DateField::setPlaceholder(const QString &placeholder)
{
    m_editor->setPlaceholderText(placeholder);
}

void DateField::setDisplayText(const QString &text)
{
    m_editor->setText(text);
    // Counts as already read, so validate() passes this text without emitting dateEdited().
    m_readText = text;
    setErrorText({});
}

QString DateField::displayText() const
{
    return m_editor->text();
}

void DateField::setRange(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
}

bool DateField::validate()
{
    // What was set is kept as it is, also a stored text that does not read as a date.
    if (m_editor->text() == m_readText) {
        // Going back to the last accepted text also removes the message of a failed attempt in
        // between.
        setErrorText({});
        return true;
    }
    const QString typed = m_editor->text().trimmed();
    if (typed.isEmpty()) {
        setErrorText({});
        // Stored untrimmed, because the comparison at the top uses the raw text: a field holding
        // only blanks reports the emptied date once, not at each check.
        m_readText = m_editor->text();
        emit dateEdited(QDate());
        return true;
    }
    const QDate date = readDate(typed);
    if (!date.isValid()) {
        setErrorText(tr("Enter a date like 03/07/2021"));
        // The last read text stays as it was, so the next check reads the wrong text again and
        // fails again.
        return false;
    }
    // Each bound applies only when it is a valid date, and both bounds are themselves allowed.
    if ((m_first.isValid() && date < m_first) || (m_last.isValid() && date > m_last)) {
        setErrorText(tr("Enter a date from %1 to %2")
                         .arg(m_first.toString(shownPattern), m_last.toString(shownPattern)));
        return false;
    }
    setErrorText({});
    // Shown as the field writes dates, so what is read and what is seen agree.
    m_editor->setText(date.toString(shownPattern));
    // Taken after the rewrite and before the signal: "3/7/2021" is stored as "03/07/2021", so a
    // further check, even from a connected slot, finds nothing new.
    m_readText = m_editor->text();
    emit dateEdited(date);
    return true;
}

QString DateField::errorText() const
{
    return m_message->text();
}

void DateField::setErrorText(const QString &message)
{
    // An unchanged message needs no new layout or repaint.
    if (message == m_message->text())
        return;
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_editor->setAccessibleDescription(message);
    // The size hint includes the message, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize DateField::sizeHint() const
{
    // Asks whether the label would show if the field did, so the height is right even before the
    // field is on screen. The message wraps, so its height depends on the present width.
    const int message =
        m_message->isVisibleTo(this) ? messageGap + m_message->heightForWidth(width()) : 0;
    return {200, FieldOutline::labelRoom + boxHeight + message};
}

QRect DateField::boxRect() const
{
    return {0, FieldOutline::labelRoom, width(), boxHeight};
}

// Alt+Down and F4 open the calendar, as in the system's own date fields.
bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
            (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            // Emits clicked() just as the mouse does; returning true keeps the key from the
            // editor.
            click();
            return true;
        }
    }
    // The outline follows the editor's focus, but a focus change does not repaint the field by
    // itself. The event still goes on to the editor.
    if (watched == m_editor &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QAbstractButton::eventFilter(watched, event);
}

void DateField::resizeEvent(QResizeEvent *event)
{
    const QRect box = boxRect();
    // Leaves room for a padding on either side of the text, the icon and one more padding: a field
    // 200 wide gives the editor 128, from 16 to 144.
    m_editor->setGeometry(box.left() + padding, box.top() + padding,
                          box.width() - 3 * padding - iconSide, box.height() - 2 * padding);
    // QRect::bottom() is the last row inside the box, hence the added 1.
    const int messageTop = box.bottom() + 1 + messageGap;
    m_message->setGeometry(0, messageTop, width(), m_message->heightForWidth(width()));
    QAbstractButton::resizeEvent(event);
}

void DateField::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    const QRectF box(boxRect());
    QPainter painter(this);
    FieldOutline::paint(&painter, box, m_label,
                        {m_editor->hasFocus() || isDown(), !errorText().isEmpty(), isEnabled()});
    // The icon sits 4 pixels nearer the edge than the padding: in a field 200 wide it spans 164 to
    // 188.
    const QRectF iconRect(box.right() - padding + 4 - iconSide, box.center().y() - iconSide / 2.0,
                          iconSide, iconSide);
    Icons::paint(&painter, Icons::Shape::Calendar, iconRect, scheme.onSurfaceVariant);
}
