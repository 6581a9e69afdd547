/*
 * Searches for animals as the user types and lists the matches under the text field. A user's edit
 * raises a generation number and starts a search carrying it; the answer is shown only if the
 * number is still current, so late answers cannot replace newer ones. Results pass through one
 * function that keeps the stored animals, the list rows, its height, its visibility and the focus
 * in step. Choosing a row reports the animal, then writes its name into the field without starting
 * another search. Keyboard movement between field and list goes through an event filter on both.
 */
#include "pages/animal_details/parent_search_field.h"

#include "toolkit/detached_task.h"
#include "toolkit/icons.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int maxResultsHeight = 200;
constexpr int entryPadding = 8;
constexpr int entryIndent = 16;
// The second line of an entry travels in this role, while the name uses the item's display text.
constexpr int subtitleRole = Qt::UserRole;

QString entrySubtitle(const Animal &animal)
{
    return QStringLiteral("ID: ") + QString::number(animal.id.value_or(0)) + QStringLiteral(" - ") +
           animal.dateOfBirth.toString(QStringLiteral("MM/dd/yyyy"));
}

// Two lines an entry: the name, and under it the id and the date of birth. Names are drawn as
// typed, on one line, elided when they do not fit.
class ResultDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height depends on the two fonts alone and not on the entry, which the list's uniform
    // item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        const int lines = QFontMetrics(nameFont()).height() + QFontMetrics(subtitleFont()).height();
        return {0, lines + 2 * entryPadding};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ColorScheme &scheme = Theme::scheme();
        painter->save();
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
            QColor layer = scheme.onSurface;
            // A selected entry gets the stronger tint even while the mouse is over it.
            layer.setAlphaF(option.state & QStyle::State_Selected ? 0.12 : 0.08);
            painter->fillRect(option.rect, layer);
        }
        const QRect text =
            option.rect.adjusted(entryIndent, entryPadding, -entryIndent, -entryPadding);
        const QFontMetrics nameMetrics(nameFont());
        const QRect nameRect(text.left(), text.top(), text.width(), nameMetrics.height());
        painter->setFont(nameFont());
        painter->setPen(scheme.onSurface);
        // Simplifying turns line breaks and runs of spaces into single spaces, so a name cannot
        // spill out of its one line.
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(index.data().toString().simplified(),
                                                 Qt::ElideRight, nameRect.width()));
        painter->setFont(subtitleFont());
        painter->setPen(scheme.onSurfaceVariant);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the text area
        // at top 8 and 44 high its bottom is 51; a name 24 high ends at 31, so the subtitle starts
        // at 32 and gets the remaining 20.
        painter->drawText(QRect(text.left(), nameRect.bottom() + 1, text.width(),
                                text.bottom() - nameRect.bottom()),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(subtitleRole).toString());
        painter->restore();
    }

private:
    static QFont nameFont() { return Typography::font(Typography::Role::BodyLarge); }
    static QFont subtitleFont() { return Typography::font(Typography::Role::BodyMedium); }
};

} // namespace

ParentSearchField::ParentSearchField(QString label, Search search, QWidget *parent)
    : QWidget(parent), m_field(new OutlinedTextField(label)), m_list(new QListWidget),
      m_search(std::move(search))
{
    m_field->setObjectName(QStringLiteral("parentSearchText"));
    m_field->setHint(QStringLiteral("Type to search..."));
    m_field->setClearButtonEnabled(true);
    m_field->setTrailingIcon(Icons::icon(Icons::Shape::Search, Theme::scheme().onSurfaceVariant));
    // Key presses arrive at the inner editor, not at this widget, so the filter has to sit there.
    m_field->editor()->installEventFilter(this);
    connect(m_field, &OutlinedTextField::textChanged, this, [this](const QString &text) {
        // Everything but the editor's own setText() is the user's: typing, pasting, the cross.
        if (!m_settingText)
            userChangedText(text);
    });

    const ColorScheme &scheme = Theme::scheme();
    m_list->setObjectName(QStringLiteral("parentResults"));
    m_list->setItemDelegate(new ResultDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget#parentResults { background: %1; border: 1px solid %2;"
                       " border-radius: 4px; }")
            .arg(scheme.surface.name(), scheme.outline.name()));
    m_list->installEventFilter(this);
    m_list->hide();
    connect(m_list, &QListWidget::clicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    layout->addWidget(m_list);
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ParentSearchField::setText(const QString &text)
{
    // Raising the generation drops the answer of a search still running, which would otherwise
    // open the list under the new text.
    ++m_generation;
    m_settingText = true;
    m_field->setText(text);
    m_settingText = false;
    setResults({});
}

QString ParentSearchField::text() const
{
    return m_field->text();
}

QList<Animal> ParentSearchField::results() const
{
    return m_results;
}

void ParentSearchField::userChangedText(const QString &text)
{
    // Raised before the check for empty text, so clearing the field also cancels a running search.
    // If "Re" gets generation 1 and "Rex" generation 2, the answer for 1 is dropped even when it
    // arrives last. A slot of textEdited that calls setText() outdates this search in the same
    // way.
    const quint64 generation = ++m_generation;
    emit textEdited(text);
    if (text.isEmpty()) {
        setResults({});
        return;
    }
    runDetached(runSearch(text, generation), QStringLiteral("Searching for a parent"));
}

QCoro::Task<> ParentSearchField::runSearch(QString text, quint64 generation)
{
    QPointer self(this);
    // The copy keeps what the search function captured alive until its call has ended.
    const Search search = m_search;
    QList<Animal> found = co_await search(text);
    // The pointer is tested first, since m_generation can be read only while the field exists.
    if (!self || generation != m_generation)
        co_return;
    setResults(std::move(found));
}

void ParentSearchField::setResults(QList<Animal> results)
{
    // Going from empty to empty changes nothing and emits no signal.
    if (results.isEmpty() && m_results.isEmpty())
        return;
    // Read before the list is cleared and hidden, because hiding a widget takes its focus away.
    const bool listHadFocus = m_list->hasFocus();
    m_results = std::move(results);
    m_list->clear();
    // Rows are added in the order of m_results, so a row number is also the index that choose()
    // uses.
    for (const Animal &animal : std::as_const(m_results)) {
        auto *item = new QListWidgetItem(animal.name, m_list);
        item->setData(subtitleRole, entrySubtitle(animal));
    }
    if (!m_results.isEmpty()) {
        // Few results get a list just high enough, more make it scroll. If a row is 60 high and
        // the frame 1 wide, three rows need 182 and fit, while four need 242 and are held at 200.
        const int content =
            m_list->sizeHintForRow(0) * int(m_results.size()) + 2 * m_list->frameWidth();
        m_list->setFixedHeight(std::min(content, maxResultsHeight));
    }
    m_list->setVisible(!m_results.isEmpty());
    if (!m_results.isEmpty())
        scrollIntoView();
    // Focus goes back to the text field only when the list had it and is now closing, so closing
    // it never pulls focus from elsewhere.
    if (listHadFocus && m_results.isEmpty())
        m_field->setFocus(Qt::OtherFocusReason);
    emit resultsChanged(m_results);
}

// Results that open below the window's edge are scrolled up into view, once the form has been
// laid out around the list.
void ParentSearchField::scrollIntoView()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QWidget *ancestor = parentWidget(); ancestor;
                 ancestor = ancestor->parentWidget()) {
                if (auto *area = qobject_cast<QScrollArea *>(ancestor)) {
                    // The list may have been closed again before this queued call runs. Only the
                    // nearest enclosing scroll area is adjusted.
                    if (m_list->isVisible())
                        area->ensureWidgetVisible(m_list, 0, 16);
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void ParentSearchField::closeResults()
{
    // A search still running for the text would open the list again.
    ++m_generation;
    setResults({});
}

void ParentSearchField::choose(int row)
{
    // Enter in a list without a current row arrives here as -1 and is ignored.
    if (row < 0 || row >= m_results.size())
        return;
    // A copy is needed because setText() below empties m_results, which would leave a reference
    // dangling.
    const Animal animal = m_results.at(row);
    emit parentChosen(animal);
    setText(animal.name);
    m_field->setFocus(Qt::OtherFocusReason);
}

// Returning true consumes the key, so the watched widget does not see it. Anything not handled
// here goes on to its usual treatment.
bool ParentSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool listShown = !m_results.isEmpty();
    // Down and Escape are taken from the editor only while results are shown; otherwise they keep
    // their ordinary meaning there.
    if (watched == m_field->editor() && listShown) {
        if (key->key() == Qt::Key_Down) {
            m_list->setFocus(Qt::OtherFocusReason);
            m_list->setCurrentRow(0);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeResults();
            return true;
        }
    } else if (watched == m_list) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(m_list->currentRow());
            return true;
        case Qt::Key_Escape:
            closeResults();
            return true;
        case Qt::Key_Up:
            // Up leaves the list from the first row, or when no row is current (-1). From lower
            // rows the list moves its own selection.
            if (m_list->currentRow() <= 0) {
                m_field->setFocus(Qt::OtherFocusReason);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
