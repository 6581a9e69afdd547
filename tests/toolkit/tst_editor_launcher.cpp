/*
 * Exercises EditorLauncher on a NavigationStack: the tests hand the launcher a factory that builds
 * an editor page, then look at the stack's depth, isEditorOpen and the editorClosed signal. Qt
 * Test calls init before and cleanup after each test function, so each one starts with a fresh
 * stack whose home page is the list the launcher was made with. Closing is awaited with a time
 * limit, because it may be reported only once the event loop runs.
 */
#include "toolkit/editor_launcher.h"
#include "toolkit/navigation_stack.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

// A list page on a stack opens its editors through the launcher, as the lists of the window do.
class TestEditorLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOneEditorAndReportsItsClosing();
    void failedOpeningLeavesTheLauncherUsable();
    void pageOffAnyStackOpensNothing();

private:
    std::unique_ptr<NavigationStack> m_stack;
    QWidget *m_list = nullptr;
    EditorLauncher *m_launcher = nullptr;
};

void TestEditorLauncher::init()
{
    m_list = new QWidget;
    m_stack = std::make_unique<NavigationStack>(m_list);
    m_launcher = new EditorLauncher(m_list);
    m_stack->resize(300, 200);
    m_stack->show();
}

void TestEditorLauncher::cleanup()
{
    // Only the stack is deleted here; m_list and m_launcher are plain pointers that must not be
    // used again until init has set them anew.
    m_stack.reset();
}

void TestEditorLauncher::opensOneEditorAndReportsItsClosing()
{
    QSignalSpy closed(m_launcher, &EditorLauncher::editorClosed);
    int built = 0;
    const auto editor = [&built] {
        ++built;
        return new QWidget;
    };

    m_launcher->open(editor);
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(m_launcher->isEditorOpen());

    // A double click reaches the launcher twice; the second press builds nothing.
    m_launcher->open(editor);
    QCOMPARE(built, 1);
    QCOMPARE(m_stack->depth(), 1);

    m_stack->pop();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 2000);
    QVERIFY(!m_launcher->isEditorOpen());

    // An editor deleted by someone else counts as closed too.
    m_launcher->open(editor);
    QCOMPARE(built, 2);
    // The spy keeps counting from the first closing, so this second one has to bring it to 2.
    delete m_stack->currentPage();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, 2000);
    QVERIFY(!m_launcher->isEditorOpen());
}

void TestEditorLauncher::failedOpeningLeavesTheLauncherUsable()
{
    QSignalSpy closed(m_launcher, &EditorLauncher::editorClosed);
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    m_launcher->open([]() -> QWidget * { throw std::runtime_error("no editor today"); });
    QTRY_VERIFY_WITH_TIMEOUT(!m_launcher->isEditorOpen(), 2000);
    QCOMPARE(m_stack->depth(), 0);
    // An editor that was never built must not be reported as closed.
    QCOMPARE(closed.count(), 0);

    m_launcher->open([] { return new QWidget; });
    QCOMPARE(m_stack->depth(), 1);
}

void TestEditorLauncher::pageOffAnyStackOpensNothing()
{
    // This page sits in no NavigationStack, so the factory must not even be called.
    QWidget lonePage;
    EditorLauncher launcher(&lonePage);
    bool built = false;
    launcher.open([&built] {
        built = true;
        return new QWidget;
    });
    QVERIFY(!built);
    QVERIFY(!launcher.isEditorOpen());
}

QTEST_MAIN(TestEditorLauncher)
#include "tst_editor_launcher.moc"
