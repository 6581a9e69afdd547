/*
 * Lays out one custom field as a card and turns clicks into two signals. It keeps no copy of the
 * field and changes no data; whoever creates the card connects the signals and decides what they
 * do. The edit button and a left click on the rest of the card both end in editRequested().
 */
#include "custom_field_card.h"

#include "database/models/custom_field.h"
#include "toolkit/card.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/text_label.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QString kindLine(const CustomField &field)
{
    QString line = customFieldTypeLabel(field.fieldType);
    if (field.includeInPedigree)
        line += QStringLiteral(" \u2022 In Pedigree");
    return line;
}

} // namespace

CustomFieldCard::CustomFieldCard(const CustomField &field, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customFieldCard"));
    setCursor(Qt::PointingHandCursor);
    const ColorScheme &scheme = Theme::scheme();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makeTextLabel(field.fieldName, Typography::Role::TitleMedium, scheme.onSurface);
    title->setObjectName(QStringLiteral("fieldName"));
    texts->addWidget(title);
    QLabel *kind =
        makeTextLabel(kindLine(field), Typography::Role::BodyMedium, scheme.onSurfaceVariant);
    kind->setObjectName(QStringLiteral("fieldKind"));
    texts->addWidget(kind);

    auto *editButton = new IconButton(Icons::icon(Icons::Shape::Edit, scheme.onSurfaceVariant),
                                      QStringLiteral("Edit"));
    editButton->setObjectName(QStringLiteral("editFieldButton"));
    connect(editButton, &QAbstractButton::clicked, this, &CustomFieldCard::editRequested);
    auto *deleteButton =
        new IconButton(Icons::icon(Icons::Shape::Delete, scheme.error), QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("deleteFieldButton"));
    connect(deleteButton, &QAbstractButton::clicked, this, &CustomFieldCard::deleteRequested);
    // Kept so that the owner can chain the buttons of successive cards into its tab order.
    _editButton = editButton;
    _deleteButton = deleteButton;

    auto *card = new Card(Card::Style::Filled);
    card->setContentsMargins(0, 0, 0, 0);
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 8, 12);
    cardLayout->setSpacing(8);
    // The texts take all the spare width, which pushes both buttons to the end of the card.
    cardLayout->addLayout(texts, 1);
    cardLayout->addWidget(editButton, 0, Qt::AlignVCenter);
    cardLayout->addWidget(deleteButton, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

// The labels and the card pass their clicks on to here; the buttons keep theirs.
void CustomFieldCard::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the card the receiver of the matching release. The base class
    // would ignore it, and the click would go on to the parent widget.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CustomFieldCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The card gets the release even when the pointer has left it, so the position is checked: on
    // a card 300 pixels wide, a release at x = 310 edits nothing. Dragging off the card thus takes
    // a click back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit editRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
