/*
 * Checks NavigationStack as a stack of pages over a fixed home page. push shows a page and hands
 * back an awaitable, held in a TaskResult, that is released when the page leaves the stack: with
 * the value given to pop, or with an invalid QVariant if there was none. The tests let pages leave
 * by pop, by the back control, by outside deletion and by destruction of the window, since an
 * opener must not be left waiting in any of these cases.
 */
#include "task_result.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/title_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class TestNavigationStack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pushedPageCoversHomeAndPopYieldsResult();
    void nestedPagesPopInOrderWithTheirOwnResults();
    void popOnHomeDoesNothing();
    void pageDeletedElsewhereReleasesItsOpener();
    void stackGoingAwayReleasesOpeners();
    void backControlShownOnlyOnPushedPagesAndPops();
    void focusReturnsToTheOpenerAfterPop();

private:
    QWidget *makePage(const QString &name);

    // Owns everything below it; m_stack and m_home are plain pointers into its widget tree and
    // dangle once it is reset.
    std::unique_ptr<QWidget> m_window;
    NavigationStack *m_stack = nullptr;
    QWidget *m_home = nullptr;
};

// The name becomes the object name, the title and the button's text, and the button is named after
// it as well: page "home" holds "homeButton", which the focus test looks up. The page has no
// parent yet; the stack takes it in through its constructor or push.
QWidget *TestNavigationStack::makePage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new TitleBar(name, page));
    auto *button = new QPushButton(name, page);
    button->setObjectName(name + QStringLiteral("Button"));
    layout->addWidget(button);
    return page;
}

void TestNavigationStack::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_home = makePage(QStringLiteral("home"));
    m_stack = new NavigationStack(m_home);
    layout->addWidget(m_stack);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestNavigationStack::cleanup()
{
    m_window.reset();
}

void TestNavigationStack::pushedPageCoversHomeAndPopYieldsResult()
{
    // Guards against a dangling pointer, as the stack is expected to delete the page after the
    // pop.
    QPointer<QWidget> page = makePage(QStringLiteral("editor"));
    TaskResult<QVariant> result(m_stack->push(page));

    QCOMPARE(m_stack->currentPage(), page.data());
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(page->isVisible());
    QVERIFY(!m_home->isVisible());
    // The page has to fill the whole stack, so nothing of the home page shows around it.
    QCOMPARE(page->geometry(), m_stack->rect());
    QVERIFY(!result.isReady());

    m_stack->pop(QStringLiteral("saved"));

    QCOMPARE(m_stack->currentPage(), m_home);
    QVERIFY(m_home->isVisible());
    QTRY_VERIFY(result.isReady());
    QCOMPARE(result.value(), QVariant(QStringLiteral("saved")));
    // The page may outlive the pop for a few turns of the event loop, so its deletion is awaited.
    QTRY_VERIFY(page.isNull());
}

void TestNavigationStack::nestedPagesPopInOrderWithTheirOwnResults()
{
    QWidget *first = makePage(QStringLiteral("first"));
    QWidget *second = makePage(QStringLiteral("second"));
    TaskResult<QVariant> firstResult(m_stack->push(first));
    TaskResult<QVariant> secondResult(m_stack->push(second));
    QCOMPARE(m_stack->depth(), 2);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());

    // The argument is the result for the opener and not a number of pages: each pop removes just
    // the top page, so the depth goes from 2 to 1 and then to 0.
    m_stack->pop(2);
    QCOMPARE(m_stack->currentPage(), first);
    QVERIFY(first->isVisible());
    QTRY_VERIFY(secondResult.isReady());
    QCOMPARE(secondResult.value(), QVariant(2));
    QVERIFY(!firstResult.isReady());

    m_stack->pop(1);
    QTRY_VERIFY(firstResult.isReady());
    QCOMPARE(firstResult.value(), QVariant(1));
    QCOMPARE(m_stack->depth(), 0);
}

void TestNavigationStack::popOnHomeDoesNothing()
{
    QSignalSpy changes(m_stack, &NavigationStack::currentPageChanged);
    m_stack->pop(QStringLiteral("ignored"));
    QCOMPARE(m_stack->currentPage(), m_home);
    QVERIFY(m_home->isVisible());
    // The home page cannot be popped, and listeners must not hear of a change that did not happen.
    QCOMPARE(changes.count(), 0);
}

void TestNavigationStack::pageDeletedElsewhereReleasesItsOpener()
{
    QWidget *page = makePage(QStringLiteral("editor"));
    TaskResult<QVariant> result(m_stack->push(page));

    // The stack has to notice the deletion by itself and at once: depth and home page are checked
    // before the event loop runs again, and only the result is awaited.
    delete page;

    QCOMPARE(m_stack->depth(), 0);
    QVERIFY(m_home->isVisible());
    QTRY_VERIFY(result.isReady());
    QVERIFY(!result.value().isValid());
}

void TestNavigationStack::stackGoingAwayReleasesOpeners()
{
    TaskResult<QVariant> result(m_stack->push(makePage(QStringLiteral("editor"))));

    // Takes the stack down with a page still pushed; the result lives outside the window and must
    // become ready all the same.
    m_window.reset();

    QTRY_VERIFY(result.isReady());
    QVERIFY(!result.value().isValid());
}

void TestNavigationStack::backControlShownOnlyOnPushedPagesAndPops()
{
    auto *homeBack = m_home->findChild<QWidget *>(QStringLiteral("backButton"));
    QVERIFY(homeBack);
    QVERIFY(!homeBack->isVisible());

    QWidget *page = makePage(QStringLiteral("editor"));
    TaskResult<QVariant> result(m_stack->push(page));
    auto *back = page->findChild<QAbstractButton *>(QStringLiteral("backButton"));
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QVERIFY(!back->toolTip().isEmpty());

    // Must act like a pop without a value, which is why the result is invalid below.
    QTest::mouseClick(back, Qt::LeftButton);

    QCOMPARE(m_stack->currentPage(), m_home);
    QTRY_VERIFY(result.isReady());
    QVERIFY(!result.value().isValid());
}

void TestNavigationStack::focusReturnsToTheOpenerAfterPop()
{
    auto *opener = m_home->findChild<QPushButton *>(QStringLiteral("homeButton"));
    opener->setFocus();
    QTRY_VERIFY(opener->hasFocus());

    QWidget *page = makePage(QStringLiteral("editor"));
    TaskResult<QVariant> result(m_stack->push(page));
    // Moves the focus away from the opener first, so that its return can only come from the pop.
    page->findChild<QPushButton *>(QStringLiteral("editorButton"))->setFocus();
    m_stack->pop();

    QTRY_VERIFY(opener->hasFocus());
}

QTEST_MAIN(TestNavigationStack)
#include "tst_navigation_stack.moc"
