#include "toolkit/modal_dialog.h"

#include "toolkit/dialog_entry.h"
#include "toolkit/dialog_scrim.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr qreal cornerRadius = 28;

// A scroll area that asks for all of its content's height, so the dialog grows with its content
// and scrolls only when the window is too short for it.
class FittingScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // Measured as if the scroll bar were there: the content then never needs it when the
        // window is tall enough, while measuring without it could make it appear and rewrap the
        // text taller than measured.
        return widget()->heightForWidth(width - verticalScrollBar()->sizeHint().width());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The content's layout changed: the size asked for changes with it.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
};

QLabel *makeLabel(Typography::Role role, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Titles and texts carry names the user typed: they are shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typography::font(role));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

ModalDialog::ModalDialog(QWidget *anchor)
    : m_scrim(new DialogScrim(anchor->window())),
      m_title(makeLabel(Typography::Role::HeadlineSmall, Theme::scheme().onSurface, this)),
      m_text(nullptr), m_scrollArea(new FittingScrollArea(this)), m_body(nullptr),
      m_buttons(new QHBoxLayout)
{
    setObjectName(QStringLiteral("modalDialog"));
    m_title->setObjectName(QStringLiteral("dialogTitle"));

    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(padding, 0, padding, 0);
    m_body->setSpacing(8);
    m_text = makeLabel(Typography::Role::BodyMedium, Theme::scheme().onSurfaceVariant, body);
    m_text->setObjectName(QStringLiteral("dialogText"));
    m_body->addWidget(m_text);
    m_scrollArea->setWidget(body);
    m_scrollArea->setWidgetResizable(true);
    body->setAutoFillBackground(false);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Focus goes to the content's controls, never to the area that scrolls them.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->viewport()->setAutoFillBackground(false);

    m_buttons->setContentsMargins(padding, 0, padding, 0);
    m_buttons->setSpacing(8);
    m_buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, padding, 0, padding);
    layout->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(padding, 0, padding, 0);
    titleRow->addWidget(m_title);
    layout->addLayout(titleRow);
    layout->addWidget(m_scrollArea, 1);
    layout->addLayout(m_buttons);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ModalDialog::dismiss);
    connect(m_scrim, &DialogScrim::clickedOutside, this, &ModalDialog::dismiss);
    setFocusPolicy(Qt::StrongFocus);
    m_scrim->setDialog(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *, QWidget *now) { keepFocusInside(now); });
}

ModalDialog::~ModalDialog()
{
    disconnect(m_focusWatch);
    m_answer.complete(std::nullopt);
    m_scrim->deleteLater();
}

QSize ModalDialog::sizeHint() const
{
    // A label that wraps asks for less than its text's line.
    QSize hint = QWidget::sizeHint();
    if (!m_title->text().isEmpty()) {
        const int titleLine = m_title->fontMetrics().horizontalAdvance(m_title->text()) + 1;
        hint.setWidth(std::max(hint.width(), titleLine + 2 * padding));
    }
    return hint;
}

void ModalDialog::setMaximumDialogWidth(int width)
{
    m_scrim->setMaximumDialogWidth(width);
}

void ModalDialog::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void ModalDialog::setText(const QString &text)
{
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
}

void ModalDialog::setContent(QWidget *content)
{
    m_body->addWidget(content);
}

QWidget *ModalDialog::addEntry(const QIcon &icon, const QString &title, const QString &subtitle,
                               const QVariant &answer)
{
    auto *entry = new DialogEntry(icon, title, subtitle);
    // Entries reach to the dialog's edges, like the rows of a list.
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(entry);
    connect(entry, &QAbstractButton::clicked, this, [this, answer] { finish(answer); });
    return entry;
}

Button *ModalDialog::addButton(const QString &text, Button::Kind kind)
{
    auto *button = new Button(text, kind, this);
    // Enter presses the button that has the focus, as in the system's own dialogs.
    button->setAutoDefault(true);
    m_buttons->addWidget(button);
    return button;
}

Button *ModalDialog::addAnswerButton(const QString &text, const QVariant &answer, Button::Kind kind)
{
    Button *button = addButton(text, kind);
    connect(button, &QAbstractButton::clicked, this, [this, answer] { finish(answer); });
    return button;
}

QCoro::Task<std::optional<QVariant>> ModalDialog::exec()
{
    // Awaiting a copy: the dialog itself is gone by the time the answer arrives.
    Completion<std::optional<QVariant>> answer = m_answer;
    if (!m_open && !answer.isCompleted()) {
        m_open = true;
        m_focusBefore = QApplication::focusWidget();
        m_scrim->placeDialog();
        m_scrim->show();
        m_scrim->raise();
        QWidget *first = firstFocusable();
        (first ? first : this)->setFocus(Qt::PopupFocusReason);
    }
    co_return co_await answer;
}

void ModalDialog::finish(const QVariant &answer)
{
    close(answer);
}

void ModalDialog::dismiss()
{
    close(std::nullopt);
}

bool ModalDialog::isOpen() const
{
    return m_open;
}

void ModalDialog::close(const std::optional<QVariant> &answer)
{
    if (!m_open) {
        return;
    }
    m_open = false;
    m_scrim->hide();
    if (m_focusBefore) {
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    }
    m_answer.complete(answer);
    m_scrim->deleteLater();
}

// A popup that closes after the dialog has opened (the list of a drop-down whose choice asked
// the question) hands the focus back to its owner below the scrim; it belongs in the dialog, and
// that owner is where it returns once the dialog closes.
void ModalDialog::keepFocusInside(QWidget *now)
{
    if (!m_open || !now || now == this)
        return;
    for (QWidget *ancestor = now; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor == this)
            return;
    }
    m_focusBefore = now;
    QWidget *first = firstFocusable();
    (first ? first : this)->setFocus(Qt::PopupFocusReason);
}

QWidget *ModalDialog::firstFocusable() const
{
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            return widget;
        }
    }
    return nullptr;
}

bool ModalDialog::focusNextPrevChild(bool next)
{
    // Tab cycles through the dialog's own controls and never reaches the page below.
    QList<QWidget *> chain;
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            chain.append(widget);
        }
    }
    if (chain.isEmpty()) {
        return true;
    }
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    const qsizetype target =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::scheme().surfaceContainerHigh);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}
