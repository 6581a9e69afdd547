/*
 * Runs coroutines through whileBusy() and attempt() and checks what is reported when the work
 * succeeds, fails or outlasts its page. heldWork() waits at a gate that the test opens, so the
 * state during the work and the state after it can be checked apart. The busy callback records its
 * calls in m_busy, and m_shown collects the messages of the window's messenger; init() resets both
 * for each case.
 */
#include "toolkit/completion.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"

#include "task_result.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// Work that waits for the test to let it end, then yields value or throws what.
QCoro::Task<int> heldWork(Completion<bool> gate, std::optional<QString> what, bool *ended)
{
    // The gate is a copy of the test's, yet completing the test's object resumes this coroutine:
    // the copies share one state.
    co_await gate;
    *ended = true;
    // An optional that holds an empty string still throws, with an empty what(). Only nullopt lets
    // the work yield 42.
    if (what)
        throw std::runtime_error(what->toStdString());
    co_return 42;
}

QCoro::Task<> quietWork()
{
    co_return;
}

QCoro::Task<> failingWork(QString what)
{
    throw std::runtime_error(what.toStdString());
    // Never reached, but it makes the function a coroutine. Without it the exception would escape
    // at the call, before attempt() had a task to watch.
    co_return;
}

} // namespace

// A page in a window runs its work through whileBusy() and attempt(), as the window's pages do.
class TestPageWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outcomeIsShownOnceTheWorkHasEnded_data();
    void outcomeIsShownOnceTheWorkHasEnded();
    void pageClosedDuringTheWorkIsLeftAlone();
    void workWithoutAValueSucceeds();
    void attemptTellsAFailureWithoutAText();

private:
    std::unique_ptr<QWidget> m_window;
    // Turns null when the page is deleted, whether by a test or along with the window.
    QPointer<QWidget> m_page;
    std::unique_ptr<QSignalSpy> m_shown;
    QList<bool> m_busy;
};

void TestPageWork::init()
{
    m_window = std::make_unique<QWidget>();
    m_page = new QWidget;
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_page);
    m_window->resize(300, 200);
    m_window->show();
    TransientMessages::of(m_page)->setTimeScale(0.01);
    // The messenger is a child of the window, not of the page, so the spy still listens after a
    // test has deleted the page.
    m_shown = std::make_unique<QSignalSpy>(TransientMessages::of(m_page),
                                           &TransientMessages::messageShown);
    m_busy.clear();
}

void TestPageWork::cleanup()
{
    m_shown.reset();
    m_window.reset();
}

void TestPageWork::outcomeIsShownOnceTheWorkHasEnded_data()
{
    QTest::addColumn<std::optional<QString>>("thrown");
    QTest::addColumn<std::optional<int>>("yielded");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("success") << std::optional<QString>() << std::optional(42) << QStringList{};
    QTest::newRow("failure") << std::optional<QString>(QStringLiteral("the disk is full"))
                             << std::optional<int>()
                             << QStringList{QStringLiteral("Error saving: the disk is full")};
    // Not taken for success: the failure has no words of its own.
    QTest::newRow("failure without a text")
        << std::optional<QString>(QString()) << std::optional<int>()
        << QStringList{QStringLiteral("Error saving: unknown error")};
}

void TestPageWork::outcomeIsShownOnceTheWorkHasEnded()
{
    QFETCH(std::optional<QString>, thrown);
    QFETCH(std::optional<int>, yielded);
    QFETCH(QStringList, messages);
    Completion<bool> gate;
    bool ended = false;

    TaskResult<std::optional<int>> result(whileBusy(m_page, QStringLiteral("Error saving: "),
                                                    heldWork(gate, thrown, &ended),
                                                    [this](bool busy) { m_busy.append(busy); }));

    // The work has begun without waiting for the event loop and now stands at the gate: busy was
    // reported once and there is no result.
    QCOMPARE(m_busy, QList<bool>{true});
    QVERIFY(!result.isReady());
    gate.complete(true);
    QTRY_VERIFY(result.isReady());
    // A failure reaches the caller as an empty optional, while its text goes to the user as a
    // message.
    QCOMPARE(result.value(), yielded);
    QCOMPARE(m_busy, (QList<bool>{true, false}));
    QStringList shown;
    // Each entry of the spy holds the arguments of one signal; the first is the text.
    for (const QList<QVariant> &message : std::as_const(*m_shown))
        shown.append(message.at(0).toString());
    QCOMPARE(shown, messages);
}

void TestPageWork::pageClosedDuringTheWorkIsLeftAlone()
{
    Completion<bool> gate;
    bool ended = false;
    TaskResult<std::optional<int>> result(
        whileBusy(m_page, QStringLiteral("Error saving: "),
                  heldWork(gate, QStringLiteral("the disk is full"), &ended),
                  [this](bool busy) { m_busy.append(busy); }));

    // The work is still suspended at the gate here, so it throws only after its page has gone.
    delete m_page;
    gate.complete(true);

    QTRY_VERIFY(result.isReady());
    QVERIFY(ended);
    QVERIFY(!result.value().has_value());
    // The true dates from before the deletion; no false may follow once the page is gone.
    QCOMPARE(m_busy, QList<bool>{true});
    // Gives a message that was queued the chance to arrive, so that the count of 0 means
    // something.
    QCoreApplication::processEvents();
    QCOMPARE(m_shown->count(), 0);
}

void TestPageWork::workWithoutAValueSucceeds()
{
    // Work without a value reports success as an optional holding a WorkDone, which keeps it apart
    // from the empty one of a failure. The busy callback may be left out.
    TaskResult<std::optional<WorkDone>> result(
        whileBusy(m_page, QStringLiteral("Error saving: "), quietWork()));

    QTRY_VERIFY(result.isReady());
    QVERIFY(result.value().has_value());
    QCOMPARE(m_shown->count(), 0);
}

void TestPageWork::attemptTellsAFailureWithoutAText()
{
    // No page is involved: the failure comes back inside the outcome, with "unknown error"
    // standing in for the empty text.
    TaskResult<WorkOutcome<void>> outcome(attempt(failingWork(QString())));

    QTRY_VERIFY(outcome.isReady());
    QVERIFY(outcome.value().hasFailed());
    QCOMPARE(outcome.value().failure(), QStringLiteral("unknown error"));
}

QTEST_MAIN(TestPageWork)
#include "tst_page_work.moc"
