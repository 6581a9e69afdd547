/*
 * Draws one breed and turns mouse and keyboard input on it into signals, leaving the opening and
 * deleting to whoever is connected. The _openable flag, false until setOpenable() changes it,
 * gates the cursor, the focus, the highlight and the input handlers alike; the delete button works
 * without it. Mouse and key events the row does not use go to QWidget, which by default passes
 * them on to the parent.
 */
#include "breed_row.h"

#include "toolkit/accessibility.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/text_label.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

BreedRow::BreedRow(const QString &name, const QString &description, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("breedRow"));
    // A row opens its breed on Enter or a click, like a button named by the breed.
    Accessibility::setRole(this, QAccessible::Button);
    setAccessibleName(name);
    setAccessibleDescription(description);
    const ColorScheme &scheme = Theme::scheme();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makeTextLabel(name, Typography::Role::BodyLarge, scheme.onSurface);
    title->setObjectName(QStringLiteral("breedName"));
    texts->addWidget(title);
    if (!description.isEmpty()) {
        QLabel *subtitle =
            makeTextLabel(description, Typography::Role::BodyMedium, scheme.onSurfaceVariant);
        subtitle->setObjectName(QStringLiteral("breedDescription"));
        texts->addWidget(subtitle);
    }

    auto *deleteButton =
        new IconButton(Icons::icon(Icons::Shape::Delete, scheme.error), QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("deleteBreedButton"));
    connect(deleteButton, &QAbstractButton::clicked, this, &BreedRow::deleteRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(16);
    layout->addLayout(texts, 1);
    layout->addWidget(deleteButton, 0, Qt::AlignVCenter);
}

// The focus policy follows the flag so that Tab skips a row that Enter would not open; the repaint
// adds or drops the highlight.
void BreedRow::setOpenable(bool openable)
{
    _openable = openable;
    if (openable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setFocusPolicy(openable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void BreedRow::paintEvent(QPaintEvent *)
{
    if (!_openable || !(underMouse() || hasFocus()))
        return;
    QColor layer = Theme::scheme().onSurface;
    // Focus wins when the row is both focused and hovered: 12% of the text colour rather than 8%.
    layer.setAlphaF(hasFocus() ? 0.12F : 0.08F);
    QPainter(this).fillRect(rect(), layer);
}

void BreedRow::enterEvent(QEnterEvent *event)
{
    // underMouse() decides the highlight in paintEvent(), so a repaint is needed when the pointer
    // comes or goes.
    update();
    QWidget::enterEvent(event);
}

void BreedRow::leaveEvent(QEvent *event)
{
    update();
    QWidget::leaveEvent(event);
}

void BreedRow::mousePressEvent(QMouseEvent *event)
{
    // Opening waits for the release; the press is taken here so that it does not travel on to the
    // parent.
    if (_openable && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void BreedRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row opens nothing, so a press can be called off by dragging away.
    if (_openable && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        emit openRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void BreedRow::keyPressEvent(QKeyEvent *event)
{
    if (_openable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space)) {
        emit openRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
