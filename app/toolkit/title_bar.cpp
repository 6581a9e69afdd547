/*
 * Lays out a fixed-height row of back control, title and action buttons, and fills its background
 * from the applied scheme. Icon and title colours are copied when the parts are built, while the
 * background colour is read at each paint. Whether the back control shows is decided each time the
 * bar is shown, from the navigation stack around it at that moment, so the constructor leaves it
 * hidden.
 */
#include "toolkit/title_bar.h"

#include "toolkit/icon_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int barHeight = 64;

} // namespace

TitleBar::TitleBar(const QString &title, QWidget *parent)
    : QWidget(parent),
      m_back(new IconButton(Icons::icon(Icons::Shape::Back, Theme::scheme().onSurface), tr("Back"),
                            this)),
      m_title(new QLabel(title, this)), m_actions(new QHBoxLayout)
{
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(barHeight);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->hide();
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // The handler is looked up at the press, so it may be set after construction; an empty one
        // brings back popping.
        if (m_backHandler) {
            m_backHandler();
        } else if (NavigationStack *stack = NavigationStack::of(this)) {
            stack->pop();
        }
        emit backClicked();
    });

    m_title->setObjectName(QStringLiteral("titleText"));
    // Without this QLabel guesses the format, and a title that looks like markup would be rendered
    // as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Typography::font(Typography::Role::TitleLarge));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().onSurface);
    m_title->setPalette(palette);

    m_actions->setSpacing(8);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_back);
    layout->addSpacing(8);
    // The stretch gives the title the spare width, which pushes the actions to the right end.
    layout->addWidget(m_title, 1);
    layout->addLayout(m_actions);
}

QString TitleBar::title() const
{
    return m_title->text();
}

void TitleBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TitleBar::setBackHandler(std::function<void()> handler)
{
    m_backHandler = std::move(handler);
}

IconButton *TitleBar::addAction(Icons::Shape shape, const QString &toolTip)
{
    return addAction(Icons::icon(shape, Theme::scheme().onSurfaceVariant), toolTip);
}

IconButton *TitleBar::addAction(const QIcon &icon, const QString &toolTip)
{
    auto *button = new IconButton(icon, toolTip, this);
    m_actions->addWidget(button);
    return button;
}

void TitleBar::showEvent(QShowEvent *event)
{
    const NavigationStack *stack = NavigationStack::of(this);
    // A bar outside a stack gets null and hides its back control.
    m_back->setVisible(stack && stack->isOnPushedPage(this));
    QWidget::showEvent(event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::scheme().surface);
}
