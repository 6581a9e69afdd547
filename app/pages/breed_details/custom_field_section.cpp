/*
 * Lists the custom fields of one breed and lets the user add, edit and delete them. Buttons and
 * cards start coroutines that write to the database; after a successful write the whole list is
 * read again, and the cards are rebuilt from that answer instead of being patched one by one. The
 * list held here is thus replaced only by a completed load. setLoading() chooses between the
 * progress indicator, the empty hint and the cards.
 */
#include "custom_field_section.h"

#include "database/database_helper.h"
#include "pages/breed_details/custom_field_card.h"
#include "pages/breed_details/custom_field_dialog.h"
#include "toolkit/confirm_deletion.h"
#include "toolkit/detached_task.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/page_work.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/theme.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *makeHeading()
{
    auto *heading = new QLabel(QStringLiteral("Custom Fields"));
    QFont font = Typography::font(Typography::Role::TitleLarge);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

QLabel *makeEmptyHint()
{
    auto *hint = new QLabel(QStringLiteral("No custom fields yet. Tap + to add one."));
    hint->setObjectName(QStringLiteral("noCustomFields"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setContentsMargins(0, 16, 0, 16);
    hint->setFont(Typography::font(Typography::Role::BodyLarge));
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().outline);
    hint->setPalette(palette);
    return hint;
}

} // namespace

CustomFieldSection::CustomFieldSection(DatabaseHelper &database, qint64 breedId, Start start,
                                       QWidget *parent)
    : QWidget(parent), m_database(database), _breedId(breedId), m_loadingView(new QWidget),
      m_emptyView(makeEmptyHint()), m_cards(new QWidget), m_cardsLayout(new QVBoxLayout(m_cards))
{
    setObjectName(QStringLiteral("customFieldSection"));

    auto *addButton = new IconButton(Icons::icon(Icons::Shape::AddCircle, Theme::scheme().primary),
                                     QStringLiteral("Add Custom Field"));
    addButton->setObjectName(QStringLiteral("addCustomFieldButton"));
    connect(addButton, &QAbstractButton::clicked, this,
            [this] { runDetached(_addCustomField(), QStringLiteral("Adding a custom field")); });
    m_addButton = addButton;

    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(makeHeading(), 1);
    headingRow->addWidget(addButton);

    auto *loadingLayout = new QVBoxLayout(m_loadingView);
    auto *progress = new ProgressIndicator;
    progress->setObjectName(QStringLiteral("customFieldsLoading"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);

    m_cards->setObjectName(QStringLiteral("customFieldCards"));
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(headingRow);
    layout->addWidget(m_loadingView);
    layout->addWidget(m_emptyView);
    layout->addWidget(m_cards);

    // Shows the right view at once, before the delayed load begins. With Start::Empty there is no
    // query: the list is empty, so the hint appears.
    setLoading(start == Start::Load);
    if (start == Start::Load) {
        // Started from the event loop: a quick answer could otherwise arrive before the page
        // is placed in its window, and a failure would be reported where nobody sees it.
        QTimer::singleShot(0, this, [this] {
            runDetached(_loadCustomFields(), QStringLiteral("Loading the custom fields"));
        });
    }
}

void CustomFieldSection::placeInTabOrderAfter(QWidget *previous)
{
    // Remembered because each load replaces the cards, after which the chain has to be built again
    // from the same starting point.
    m_previousInTabOrder = previous;
    applyTabOrder();
}

// Chains the controls in reading order. With two cards it runs: previous widget, add button, edit
// and delete of the first card, edit and delete of the second. `previous` moves along as the end
// of the chain so far.
void CustomFieldSection::applyTabOrder()
{
    QWidget *previous = m_previousInTabOrder;
    if (previous) {
        setTabOrder(previous, m_addButton);
    }
    previous = m_addButton;
    const auto cards = m_cards->findChildren<CustomFieldCard *>();
    for (CustomFieldCard *card : cards) {
        setTabOrder(previous, card->editButton());
        setTabOrder(card->editButton(), card->deleteButton());
        previous = card->deleteButton();
    }
}

// Focus on a card that is hidden or goes (the one just deleted, say) stays in the section
// rather than jumping elsewhere on the page.
void CustomFieldSection::keepFocusOutOfCards()
{
    if (m_cards->isAncestorOf(QApplication::focusWidget()))
        m_addButton->setFocus(Qt::OtherFocusReason);
}

// Exactly one of the three views is visible afterwards. While loading it is the indicator;
// otherwise it is the hint for an empty list and the cards for, say, two fields. Call it again
// after m_customFields has changed, as the choice is made only here.
void CustomFieldSection::setLoading(bool loading)
{
    // Has to come before the cards are hidden, while the focus is still on them and can be moved
    // to the add button.
    if (loading)
        keepFocusOutOfCards();
    m_isLoading = loading;
    m_loadingView->setVisible(loading);
    m_emptyView->setVisible(!loading && m_customFields.isEmpty());
    m_cards->setVisible(!loading && !m_customFields.isEmpty());
}

// Rebuilds all cards from m_customFields but leaves their visibility to setLoading().
void CustomFieldSection::showCards()
{
    keepFocusOutOfCards();
    // Deleted at once instead of with deleteLater(): cards waiting for deletion would still be
    // children of m_cards, and applyTabOrder() would find them and chain them in.
    const auto oldCards = m_cards->findChildren<CustomFieldCard *>();
    for (CustomFieldCard *card : oldCards)
        delete card;
    for (const CustomField &field : std::as_const(m_customFields)) {
        auto *card = new CustomFieldCard(field);
        // Both connections hold their own copy of the field, because a load replaces the list that
        // `field` refers to while handlers may still need it.
        connect(card, &CustomFieldCard::editRequested, this, [this, field] {
            runDetached(_editCustomField(field), QStringLiteral("Editing a custom field"));
        });
        connect(card, &CustomFieldCard::deleteRequested, this, [this, field] {
            runDetached(_deleteCustomField(field), QStringLiteral("Deleting a custom field"));
        });
        m_cardsLayout->addWidget(card);
    }
    applyTabOrder();
}

// Reads the fields again and swaps in the answer. When the load fails, the earlier list and its
// cards stay as they were and become visible again.
QCoro::Task<> CustomFieldSection::_loadCustomFields()
{
    QPointer self(this);
    setLoading(true);
    auto loaded = whileBusy(this, QStringLiteral("Error loading custom fields: "),
                            m_database.customFields(_breedId));
    std::optional<QList<CustomField>> fields = co_await std::move(loaded);
    // The section may be destroyed during the wait; its members must not be touched then.
    if (!self)
        co_return;
    if (fields) {
        m_customFields = std::move(*fields);
        // The cards are rebuilt while still hidden, then setLoading(false) reveals them together.
        showCards();
    }
    setLoading(false);
}

QCoro::Task<> CustomFieldSection::_addCustomField()
{
    co_await _showCustomFieldDialog();
}

// Takes the field by value so that the coroutine owns it: the card whose connection supplied it is
// deleted by the reload after a save.
QCoro::Task<> CustomFieldSection::_editCustomField(CustomField field)
{
    co_await _showCustomFieldDialog(std::move(field));
}

QCoro::Task<> CustomFieldSection::_showCustomFieldDialog(std::optional<CustomField> field)
{
    QPointer self(this);
    // Both callbacks may be called after the section is gone, as a save can outlast the page, so
    // they check the guarded pointer. The first counts the fields at the moment of the call, not
    // when the dialog opens.
    CustomFieldDialog::Setup setup{
        _breedId,
        [self] { return self ? qint64(self->m_customFields.size()) : qint64(0); },
        [self] {
            if (self)
                runDetached(self->_loadCustomFields(), QStringLiteral("Loading the custom fields"));
        },
    };
    // Nothing is reloaded when the dialog closes; only the saved callback does that, so cancelling
    // leaves the list alone.
    co_await CustomFieldDialog::open(this, m_database, std::move(field), std::move(setup));
}

QCoro::Task<> CustomFieldSection::_deleteCustomField(CustomField field)
{
    QPointer self(this);
    const bool confirmed =
        co_await confirmDeletion(this, QStringLiteral("Delete Custom Field"),
                                 QStringLiteral("Are you sure you want to delete \"") +
                                     field.fieldName + QStringLiteral("\"?"));
    // The page may have gone while the question was open, so an answer of yes alone is not enough
    // to go on.
    if (!confirmed || !self)
        co_return;

    // Works only for a stored field: value() throws when the id is absent.
    auto deleted = whileBusy(this, QStringLiteral("Error deleting field: "),
                             m_database.deleteCustomField(field.id.value()));
    // A deletion that did not succeed ends here, with the card still in the list.
    if (!co_await std::move(deleted))
        co_return;
    // The card disappears through this reload. It is started detached, so the message below does
    // not wait for it.
    runDetached(_loadCustomFields(), QStringLiteral("Loading the custom fields"));
    showTransientMessage(this, QStringLiteral("Custom field deleted successfully"));
}
