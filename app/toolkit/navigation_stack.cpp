/*
 * Keeps pushed pages in a vector beside the stacked layout, with the last entry on top and the
 * home page showing when there is none. Each push is a coroutine that waits on its entry's result.
 * Whether a page is popped or deleted from elsewhere, its entry leaves through removeEntry(),
 * which restores the page below before completing that result.
 */
#include "toolkit/navigation_stack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedLayout>

#include <algorithm>

NavigationStack::NavigationStack(QWidget *home, QWidget *parent)
    : QWidget(parent), m_layout(new QStackedLayout(this)), m_home(home)
{
    m_layout->addWidget(home);
}

NavigationStack::~NavigationStack()
{
    // The openers still waiting are let go; they resume after the stack has gone.
    for (Entry &entry : m_entries) {
        // Disconnected first, so that a page deleted later with the stack does not call back into
        // it.
        disconnect(entry.page, nullptr, this, nullptr);
        entry.result.complete(QVariant());
    }
}

QCoro::Task<QVariant> NavigationStack::push(QWidget *page)
{
    Completion<QVariant> result;
    // The focus is noted before the new page takes it, so it can be given back later.
    m_entries.push_back({page, result, QApplication::focusWidget()});
    connect(page, &QObject::destroyed, this, [this](QObject *destroyed) {
        const auto found =
            std::find_if(m_entries.begin(), m_entries.end(),
                         [destroyed](const Entry &e) { return e.page == destroyed; });
        if (found != m_entries.end()) {
            removeEntry(static_cast<std::size_t>(found - m_entries.begin()), QVariant());
        }
    });
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    page->setFocus();
    emit currentPageChanged(page);
    co_return co_await result;
}

void NavigationStack::pop(const QVariant &result)
{
    if (m_entries.empty()) {
        return;
    }
    QWidget *page = m_entries.back().page;
    // The entry is removed by hand below, so the page's later deletion must not trigger the
    // handler from push().
    disconnect(page, nullptr, this, nullptr);
    removeEntry(m_entries.size() - 1, result);
    // Deferred because the page may be the caller, as when leaveOnEscape() runs inside its key
    // handler.
    page->deleteLater();
}

void NavigationStack::removeEntry(std::size_t index, const QVariant &result)
{
    // Copied, since erasing destroys the element while its page, focus and result are still
    // needed.
    Entry entry = m_entries[index];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Compared after erasing: removing index 2 of 3 leaves a size of 2, so it was the top.
    const bool wasOnTop = index == m_entries.size();
    m_layout->removeWidget(entry.page);
    entry.page->hide();
    if (wasOnTop) {
        QWidget *below = currentPage();
        m_layout->setCurrentWidget(below);
        if (entry.focusBelow && below->isAncestorOf(entry.focusBelow)) {
            entry.focusBelow->setFocus();
        }
        emit currentPageChanged(below);
    }
    // Completed last, when the stack already shows the page below.
    entry.result.complete(result);
}

QWidget *NavigationStack::home() const
{
    return m_home;
}

QWidget *NavigationStack::currentPage() const
{
    return m_entries.empty() ? m_home : m_entries.back().page;
}

int NavigationStack::depth() const
{
    return static_cast<int>(m_entries.size());
}

bool NavigationStack::isOnPushedPage(const QWidget *widget) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [widget](const Entry &entry) {
        return entry.page == widget || entry.page->isAncestorOf(widget);
    });
}

NavigationStack *NavigationStack::of(const QWidget *widget)
{
    for (QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto *stack = qobject_cast<NavigationStack *>(ancestor)) {
            return stack;
        }
    }
    return nullptr;
}

bool NavigationStack::leaveOnEscape(QWidget *page, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    // A page that is no longer on top must not pop the one above it; the key still counts as
    // Escape.
    if (NavigationStack *stack = of(page); stack && stack->currentPage() == page)
        stack->pop();
    return true;
}
