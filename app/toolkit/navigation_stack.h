#pragma once

#include "toolkit/completion.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QStackedLayout;

// The pages of a window, one above the other: the home page at the bottom, and above it the pages
// pushed since, each covering the whole area of the stack. Only the top page is shown; the pages
// below keep their state.
class NavigationStack final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationStack)

public:
    // Takes ownership of `home`.
    explicit NavigationStack(QWidget *home, QWidget *parent = nullptr);
    ~NavigationStack() override;

    // Shows `page` on top and takes ownership of it. Completes with the result given to pop()
    // once the page has been popped (an invalid QVariant when it was popped without one, deleted
    // by someone else, or the stack went away); the page is deleted after it is popped.
    QCoro::Task<QVariant> push(QWidget *page);

    // Closes the top page with `result`; does nothing while only the home page is shown.
    void pop(const QVariant &result = {});

    QWidget *home() const;
    QWidget *currentPage() const;
    // The number of pages above the home page.
    int depth() const;

    // Whether `widget` lies on a pushed page, that is on one that can be popped.
    bool isOnPushedPage(const QWidget *widget) const;

    // The nearest stack that holds `widget`, or null.
    static NavigationStack *of(const QWidget *widget);

    // For a page's keyPressEvent: plain Escape that nothing on the page took leaves the page, as
    // its back control does. Says whether the key was Escape, so that other keys go on.
    static bool leaveOnEscape(QWidget *page, const QKeyEvent *event);

signals:
    void currentPageChanged(QWidget *page);

private:
    struct Entry
    {
        QWidget *page;
        Completion<QVariant> result;
        QPointer<QWidget> focusBelow;
    };

    void removeEntry(std::size_t index, const QVariant &result);

    QStackedLayout *m_layout;
    QWidget *m_home;
    std::vector<Entry> m_entries;
};
