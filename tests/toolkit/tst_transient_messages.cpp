/*
 * Checks the message bar that the widgets of a window share: how it queues messages, how long each
 * one stays, and where it lies among pages and dialogs. TransientMessages::of() finds the bar from
 * a widget in the window; showMessage() shows a text at once or queues it behind the current one,
 * and messageShown and messageHidden mark the start and end of its time. Each case gets a window
 * of its own from init(), and cleanup() deletes the window with everything in it.
 */
#include "task_result.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/transient_messages.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

class TestTransientMessages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneMessengerPerWindow();
    void messagesFollowOneAnotherInOrder();
    void durationOfAMessage_data();
    void durationOfAMessage();
    void messageOutlivesThePageThatRaisedIt();
    void messageStaysBelowAnOpenDialog();
    void barSitsAtTheBottomOfTheWindow();

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window; stands in for a page from which messages are raised.
    QWidget *m_child = nullptr;
};

void TestTransientMessages::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(480, 360);
    auto *layout = new QVBoxLayout(m_window.get());
    m_child = new QWidget;
    layout->addWidget(m_child);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestTransientMessages::cleanup()
{
    m_window.reset();
}

void TestTransientMessages::oneMessengerPerWindow()
{
    TransientMessages *fromChild = TransientMessages::of(m_child);
    QVERIFY(fromChild);
    QCOMPARE(TransientMessages::of(m_window.get()), fromChild);
    QCOMPARE(fromChild->parentWidget(), m_window.get());
    // Without a widget there is no window to serve, so the answer is null.
    QVERIFY(!TransientMessages::of(nullptr));

    QWidget otherWindow;
    QVERIFY(TransientMessages::of(&otherWindow) != fromChild);
}

void TestTransientMessages::messagesFollowOneAnotherInOrder()
{
    TransientMessages *messages = TransientMessages::of(m_child);
    // The three messages shrink from 4000, 5000 and 4000 ms to 40, 50 and 40 ms. Unscaled, their
    // 13 seconds would outlast the 5 seconds that QTRY_COMPARE waits by default.
    messages->setTimeScale(0.01);
    // The spies must be in place before the first showMessage(), which puts its text on show at
    // once.
    QSignalSpy shown(messages, &TransientMessages::messageShown);
    QSignalSpy hidden(messages, &TransientMessages::messageHidden);

    messages->showMessage(QStringLiteral("first"));
    messages->showMessage(QStringLiteral("second"), TransientMessages::longDuration);
    messages->showMessage(QStringLiteral("third"));

    QCOMPARE(messages->currentMessage(), QStringLiteral("first"));
    // The message on show no longer counts as pending.
    QCOMPARE(messages->pendingMessages(),
             (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    QVERIFY(messages->isVisible());

    QTRY_COMPARE(hidden.count(), 3);
    const QStringList expected{QStringLiteral("first"), QStringLiteral("second"),
                               QStringLiteral("third")};
    // A longer duration gives no precedence: "second" keeps its place between the other two.
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(shown.at(index).at(0).toString(), expected.at(index));
        QCOMPARE(hidden.at(index).at(0).toString(), expected.at(index));
    }
    QVERIFY(!messages->isVisible());
    QVERIFY(messages->currentMessage().isEmpty());
}

void TestTransientMessages::durationOfAMessage_data()
{
    QTest::addColumn<bool>("askedForLong");
    QTest::addColumn<int>("expectedMilliseconds");

    QTest::newRow("default") << false << 4000;
    QTest::newRow("long") << true << 5000;
}

void TestTransientMessages::durationOfAMessage()
{
    QFETCH(bool, askedForLong);
    QFETCH(int, expectedMilliseconds);
    // Makes 200 ms of the default 4000 and 250 ms of the long 5000.
    constexpr double scale = 0.05;
    TransientMessages *messages = TransientMessages::of(m_child);
    messages->setTimeScale(scale);
    QSignalSpy hidden(messages, &TransientMessages::messageHidden);

    QElapsedTimer clock;
    // Started before the message is raised, so the measured time cannot come out shorter than the
    // message's own.
    clock.start();
    // Two calls rather than a duration column, so that the default row really leaves the argument
    // out.
    if (askedForLong) {
        messages->showMessage(QStringLiteral("Pedigree saved to: x.pdf"),
                              TransientMessages::longDuration);
    } else {
        messages->showMessage(QStringLiteral("Settings saved successfully"));
    }
    // The reported duration is the unscaled one: 4000, although the bar may go after 200 ms.
    QCOMPARE(messages->currentDuration(), std::chrono::milliseconds(expectedMilliseconds));

    QTRY_COMPARE(hidden.count(), 1);
    // The message may go late on a busy machine, never early.
    QVERIFY2(clock.elapsed() >= static_cast<qint64>(expectedMilliseconds * scale),
             qPrintable(QString::number(clock.elapsed())));
}

void TestTransientMessages::messageOutlivesThePageThatRaisedIt()
{
    auto *home = new QWidget;
    auto *stack = new NavigationStack(home);
    m_window->layout()->addWidget(stack);
    QPointer<QWidget> page = new QWidget;
    TaskResult<QVariant> closed(stack->push(page));

    TransientMessages::of(page)->showMessage(QStringLiteral("Animal saved successfully"));
    stack->pop();
    // The page may still exist when pop() returns. What follows proves something only once it is
    // deleted.
    QTRY_VERIFY(page.isNull());

    // Asked for through the window, since page is null by now.
    TransientMessages *messages = TransientMessages::of(m_window.get());
    QCOMPARE(messages->currentMessage(), QStringLiteral("Animal saved successfully"));
    QVERIFY(messages->isVisible());
}

void TestTransientMessages::messageStaysBelowAnOpenDialog()
{
    auto *dialog = new ModalDialog(m_child);
    dialog->setTitle(QStringLiteral("Add Custom Field"));
    TaskResult<std::optional<QVariant>> answer(dialog->exec());

    TransientMessages *messages = TransientMessages::of(m_child);
    // Raised after the dialog has opened: showing a message must not lift the bar above the scrim.
    messages->showMessage(QStringLiteral("Field name is required"));

    const QObjectList stacking = m_window->children();
    QWidget *scrim = dialog->parentWidget();
    // indexOf() gives -1 for an object that is not a child. With the bar at 0 or higher, the next
    // check also fails if the scrim is not in the window.
    QVERIFY(stacking.indexOf(messages) >= 0);
    // Sibling widgets are stacked in the order of children(), later ones on top, so the smaller
    // index lies beneath.
    QVERIFY(stacking.indexOf(messages) < stacking.indexOf(scrim));
    QVERIFY(messages->isVisible());
    dialog->dismiss();
}

void TestTransientMessages::barSitsAtTheBottomOfTheWindow()
{
    TransientMessages *messages = TransientMessages::of(m_child);
    messages->showMessage(QStringLiteral("Error saving settings: disk full"));
    QVERIFY(m_window->rect().contains(messages->geometry()));
    // In a window 360 pixels high the lower edge of the bar must lie below 270.
    QVERIFY(messages->geometry().bottom() > m_window->height() * 3 / 4);

    m_window->resize(640, 480);
    // The limit is now 360, the whole height of the earlier window, so a bar that did not move
    // with the resize would fail.
    QTRY_VERIFY(messages->geometry().bottom() > 480 * 3 / 4);
    QVERIFY(m_window->rect().contains(messages->geometry()));
}

QTEST_MAIN(TestTransientMessages)
#include "tst_transient_messages.moc"
