/*
 * Wraps one of two stock editors, a QLineEdit or a QPlainTextEdit, in a box and paints the outline
 * and label itself underneath them. The constructor creates exactly one editor according to the
 * kind, and the other pointer stays null for good, so the methods branch on which one is set.
 * Changes of text, focus, enabled state, label and hint all run through refresh(), which derives
 * the placeholder and right-hand icons afresh and asks for a repaint. The error state has no flag
 * of its own: paintEvent() reads it from the message label's text.
 */
#include "toolkit/outlined_text_field.h"

#include "toolkit/accessibility.h"
#include "toolkit/field_outline.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int boxPadding = 16;
constexpr int singleLineBoxHeight = 56;
constexpr int iconSide = 24;
constexpr int defaultVisibleLines = 5;

// These hints only steer input methods such as on-screen keyboards; a hardware keyboard can still
// type anything, so checking the text is left to the validator.
Qt::InputMethodHints hintsFor(OutlinedTextField::InputKind kind)
{
    switch (kind) {
    case OutlinedTextField::InputKind::Email:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case OutlinedTextField::InputKind::Phone:
        return Qt::ImhDialableCharactersOnly;
    case OutlinedTextField::InputKind::WebAddress:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
    case OutlinedTextField::InputKind::Number:
        return Qt::ImhFormattedNumbersOnly;
    // With no default label, a compiler that checks switches can report a kind added to the enum
    // but not handled here.
    case OutlinedTextField::InputKind::Plain:
    case OutlinedTextField::InputKind::MultiLine:
        break;
    }
    return Qt::ImhNone;
}

// The label starts hidden, and a box layout gives hidden widgets neither room nor spacing, so a
// field without icons loses no width.
QLabel *makeIconLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(iconSide, iconSide);
    label->hide();
    return label;
}

// The pixmap is rendered for the screen's pixel ratio, so at a ratio of 2 it holds 48 by 48 pixels
// and still takes 24 by 24 in the layout. A null icon leaves a null pixmap behind, which refresh()
// later takes to mean that there is no icon.
void setIconOn(QLabel *label, const QIcon &icon)
{
    label->setPixmap(icon.pixmap(QSize(iconSide, iconSide), label->devicePixelRatioF()));
    label->setVisible(!icon.isNull());
}

} // namespace

// Members are initialised in the order the class declares them, so m_box must stay declared before
// the icons and the clear button, which take it as their parent.
OutlinedTextField::OutlinedTextField(const QString &label, InputKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_label(label), m_box(new QWidget(this)),
      m_leadingIcon(makeIconLabel(m_box)), m_trailingIcon(makeIconLabel(m_box)),
      m_clearButton(new IconButton(
          Icons::icon(Icons::Shape::Clear, Theme::scheme().onSurfaceVariant), QString(), m_box)),
      m_message(new QLabel(this))
{
    const ColorScheme &scheme = Theme::scheme();
    QPalette editorPalette = palette();
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    editorPalette.setColor(QPalette::Text, scheme.onSurface);
    editorPalette.setColor(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    const QFont textFont = Typography::font(Typography::Role::BodyLarge);

    QWidget *editor = nullptr;
    if (kind == InputKind::MultiLine) {
        m_plainTextEdit = new QPlainTextEdit(m_box);
        m_plainTextEdit->setFrameShape(QFrame::NoFrame);
        m_plainTextEdit->setTabChangesFocus(true);
        // Without this the text would be inset from the editor's edge, while paintEvent() draws
        // the resting label right at that edge.
        m_plainTextEdit->document()->setDocumentMargin(0);
        m_plainTextEdit->viewport()->setAutoFillBackground(false);
        m_plainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // This signal carries no text, so the text is read back from the editor. refresh() runs
        // before the signal goes out, so that listeners find the field already up to date.
        connect(m_plainTextEdit, &QPlainTextEdit::textChanged, this, [this] {
            refresh();
            emit textChanged(text());
        });
        editor = m_plainTextEdit;
    } else {
        m_lineEdit = new QLineEdit(m_box);
        m_lineEdit->setFrame(false);
        m_lineEdit->setTextMargins(0, 0, 0, 0);
        connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString &newText) {
            refresh();
            emit textChanged(newText);
        });
        editor = m_lineEdit;
    }
    editor->setObjectName(QStringLiteral("editor"));
    editor->setFont(textFont);
    editor->setPalette(editorPalette);
    // The field draws its own box and label under the editor, so the editor must not paint over
    // them, whatever the application's style sheet says.
    editor->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    editor->setInputMethodHints(hintsFor(kind));
    // Focus events go to the editor and not to this widget, yet the label and placeholder depend
    // on them.
    editor->installEventFilter(this);
    setFocusProxy(editor);

    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    // Clicking the button leaves the focus in the editor, so the user can go on typing and the
    // label does not drop back in between.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->hide();
    // Emptying the editor fires its own change signal, which hides this button through refresh()
    // and tells listeners.
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { setText(QString()); });

    auto *boxLayout = new QHBoxLayout(m_box);
    // The two layouts' margins add up: with no leading icon the text starts at 12 + 4 = 16, in
    // line with the message below; with one it starts at 12 + 24 + 12 + 4 = 52.
    boxLayout->setContentsMargins(12, 0, 4, 0);
    boxLayout->setSpacing(12);
    boxLayout->addWidget(m_leadingIcon, 0, Qt::AlignVCenter);
    auto *editorColumn = new QVBoxLayout;
    editorColumn->setContentsMargins(4, boxPadding, 12, boxPadding);
    editorColumn->addWidget(editor);
    boxLayout->addLayout(editorColumn, 1);
    boxLayout->addWidget(m_trailingIcon, 0, Qt::AlignVCenter);
    boxLayout->addWidget(m_clearButton, 0, Qt::AlignVCenter);

    m_message->setObjectName(QStringLiteral("errorText"));
    // A message may quote what the user typed, so markup in it must show as plain characters.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(Typography::font(Typography::Role::BodySmall));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(boxPadding, 0, boxPadding, 0);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, scheme.error);
    m_message->setPalette(messagePalette);
    m_message->hide();

    auto *layout = new QVBoxLayout(this);
    // The room above the box belongs to this widget and not to m_box, so a label floating on the
    // border can be painted there without being clipped.
    layout->setContentsMargins(0, FieldOutline::labelRoom, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_box);
    layout->addWidget(m_message);

    // This has to follow setFont() above, because setVisibleLines() measures the editor's font.
    if (m_plainTextEdit) {
        setVisibleLines(defaultVisibleLines);
    } else {
        m_box->setFixedHeight(singleLineBoxHeight);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
    refresh();
}

QString OutlinedTextField::text() const
{
    return m_lineEdit ? m_lineEdit->text() : m_plainTextEdit->toPlainText();
}

// Nothing is emitted here: the editor's change signal leads to refresh() and textChanged(), just
// as typing does. An error message already shown stays until validate() or setErrorText() replaces
// it.
void OutlinedTextField::setText(const QString &text)
{
    if (m_lineEdit) {
        m_lineEdit->setText(text);
    } else {
        m_plainTextEdit->setPlainText(text);
    }
}

QString OutlinedTextField::label() const
{
    return m_label;
}

void OutlinedTextField::setLabel(const QString &label)
{
    m_label = label;
    updateAccessibleName();
    refresh();
}

void OutlinedTextField::setHint(const QString &hint)
{
    m_hint = hint;
    updateAccessibleName();
    refresh();
}

// Does nothing for a single-line field. The editor is sized first, as the box takes its height
// from it: with a line spacing of 24, no frame and 5 lines the editor is 5 * 24 + 4 = 124 high and
// the box 124 + 32 = 156.
void OutlinedTextField::setVisibleLines(int lines)
{
    if (!m_plainTextEdit) {
        return;
    }
    const int lineSpacing = QFontMetrics(m_plainTextEdit->font()).lineSpacing();
    m_plainTextEdit->setFixedHeight(lines * lineSpacing + 2 * m_plainTextEdit->frameWidth() + 4);
    m_box->setFixedHeight(m_plainTextEdit->height() + 2 * boxPadding);
}

void OutlinedTextField::setLeadingIcon(const QIcon &icon)
{
    setIconOn(m_leadingIcon, icon);
}

void OutlinedTextField::setTrailingIcon(const QIcon &icon)
{
    setIconOn(m_trailingIcon, icon);
    // setIconOn() shows any icon that is not null, even while the clear button has its place;
    // refresh() settles which of the two is seen.
    refresh();
}

void OutlinedTextField::setClearButtonEnabled(bool enabled)
{
    m_clearButtonEnabled = enabled;
    refresh();
}

// The validator is only stored; it runs when validate() is called, not on each change of the text.
void OutlinedTextField::setValidator(Validator validator)
{
    m_validator = std::move(validator);
}

// Without a validator every text passes and an old message is cleared. The result depends on
// whether there is a problem, not on its wording, so an empty message still counts as a failure.
bool OutlinedTextField::validate()
{
    const std::optional<QString> problem = m_validator ? m_validator(text()) : std::nullopt;
    setErrorText(problem.value_or(QString()));
    return !problem;
}

QString OutlinedTextField::errorText() const
{
    return m_message->text();
}

void OutlinedTextField::setErrorText(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // Read after the name, as the message is seen under the box.
    editor()->setAccessibleDescription(message);
    // The outline depends on whether there is a message, and refresh() is not called on this path,
    // so the repaint is requested here.
    update();
}

// The two editor types are unrelated pointers to the conditional operator, so one is cast to their
// common base.
QWidget *OutlinedTextField::editor() const
{
    return m_lineEdit ? static_cast<QWidget *>(m_lineEdit) : m_plainTextEdit;
}

// The editor is what takes the focus, so it carries the name; a field without a label is named
// by its hint.
void OutlinedTextField::updateAccessibleName()
{
    editor()->setAccessibleName(Accessibility::spokenLabel(m_label.isEmpty() ? m_hint : m_label));
}

// refresh() and paintEvent() share this test, so the hint and the resting label never occupy the
// editor at the same time.
bool OutlinedTextField::isLabelFloating() const
{
    return editorHasFocus() || !text().isEmpty();
}

bool OutlinedTextField::editorHasFocus() const
{
    return editor()->hasFocus();
}

void OutlinedTextField::refresh()
{
    const bool hasText = !text().isEmpty();
    // For a field labelled "Name" with a hint, the placeholder is blank while the field is empty
    // and unfocused, and becomes the hint once it has the focus. Without a label it is the hint
    // throughout.
    const QString placeholder = m_label.isEmpty() || isLabelFloating() ? m_hint : QString();
    if (m_lineEdit) {
        m_lineEdit->setPlaceholderText(placeholder);
    } else {
        m_plainTextEdit->setPlaceholderText(placeholder);
    }
    const bool clearShown = m_clearButtonEnabled && hasText && isEnabled();
    m_clearButton->setVisible(clearShown);
    // The icon and the clear button take turns at the right end; the null check keeps an empty
    // label from taking up room there.
    m_trailingIcon->setVisible(!clearShown && !m_trailingIcon->pixmap().isNull());
    update();
}

// Qt moves the focus before it sends these events, so hasFocus() already gives the new answer
// here. The event is only observed and still reaches the editor.
bool OutlinedTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void OutlinedTextField::changeEvent(QEvent *event)
{
    // This also arrives when a parent is disabled or enabled, which changes isEnabled() for the
    // field too.
    if (event->type() == QEvent::EnabledChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

void OutlinedTextField::paintEvent(QPaintEvent *)
{
    const FieldOutline::State state{editorHasFocus(), !errorText().isEmpty(), isEnabled()};
    const bool floating = isLabelFloating();
    QPainter painter(this);
    FieldOutline::paint(&painter, QRectF(m_box->geometry()), floating ? m_label : QString(), state);
    if (floating || m_label.isEmpty()) {
        return;
    }
    const QFont restingFont = Typography::font(Typography::Role::BodyLarge);
    // The editor's geometry is relative to m_box, while the painter works in this widget's
    // coordinates.
    const QRect editorRect = editor()->geometry().translated(m_box->pos());
    const int lineHeight = QFontMetrics(restingFont).height();
    // In a multi-line field the label rests on the first line, where typing begins; in a
    // single-line field it is centred on the editor.
    const int top = m_plainTextEdit ? editorRect.top() : editorRect.center().y() - lineHeight / 2;
    painter.setPen(FieldOutline::labelColor(state));
    painter.setFont(restingFont);
    painter.drawText(QRect(editorRect.left(), top, editorRect.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_label);
}
