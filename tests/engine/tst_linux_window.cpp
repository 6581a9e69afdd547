// The top-level window and message loop that the engine lends the Linux host.
#include "kestrova/engine.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <csignal>

namespace {

// On Linux the window handle is a QWidget pointer in another type, which lets the tests look at
// the widget behind the engine's C interface.
QWidget *widgetOf(KvNativeWindow window)
{
    return reinterpret_cast<QWidget *>(window);
}

// Has the plain function form the engine's callback takes. The counter is an int of the caller and
// must live until the window is gone.
void countCall(void *counter)
{
    ++*static_cast<int *>(counter);
}

} // namespace

class TestLinuxWindow final : public QObject
{
    Q_OBJECT

private slots:
    void createsHiddenWindowWithOuterGeometry();
    void embeddedContentCoversClientArea();
    void closingRunsCallbackThenDestroysWindow_data();
    void closingRunsCallbackThenDestroysWindow();
    void monitorNearestPointHasDpi();
    void messageLoopReturnsPostedExitCode();
};

void TestLinuxWindow::createsHiddenWindowWithOuterGeometry()
{
    KvNativeWindow window = KvWindowCreate("Kestrova", 15, 20, 640, 480);
    QVERIFY(window != nullptr);
    QWidget *widget = widgetOf(window);
    QVERIFY(!widget->isVisible());
    QCOMPARE(widget->windowTitle(), QStringLiteral("Kestrova"));

    int width = 0;
    int height = 0;
    KvWindowGetClientSize(window, &width, &height);
    // The client size is the widget's size without its frame, unlike the size given when the
    // window was created.
    QCOMPARE(QSize(width, height), widget->size());

    KvWindowShow(window);
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Position and size given at creation describe the window with its frame. This is checked only
    // after the window is exposed, because the frame is not known before that.
    QCOMPARE(widget->frameGeometry(), QRect(15, 20, 640, 480));
    KvWindowDestroy(window);
}

void TestLinuxWindow::embeddedContentCoversClientArea()
{
    KvNativeWindow window = KvWindowCreate("Kestrova", 10, 10, 400, 300);
    QVERIFY(window != nullptr);
    QWidget content;
    KvWindowEmbedContent(window, reinterpret_cast<KvNativeWindow>(&content));
    QCOMPARE(content.parentWidget(), widgetOf(window));

    KvWindowShow(window);
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    QTRY_COMPARE(content.geometry(), widgetOf(window)->rect());
    widgetOf(window)->resize(700, 500);
    QTRY_COMPARE(content.geometry(), QRect(0, 0, 700, 500));

    // A QWidget deletes its children, and content lives on the stack, so it must leave the window
    // before the window is destroyed.
    content.setParent(nullptr);
    KvWindowDestroy(window);
}

void TestLinuxWindow::closingRunsCallbackThenDestroysWindow_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("applicationAsks");
    // Signal number 0 stands for no signal: the test then closes the widget itself.
    QTest::newRow("closed by the user") << 0 << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM") << SIGTERM << false;
    // A process told to end ends, even with an application that asks before the user's close.
    QTest::newRow("SIGINT, application that asks") << SIGINT << true;
    QTest::newRow("SIGTERM, application that asks") << SIGTERM << true;
}

void TestLinuxWindow::closingRunsCallbackThenDestroysWindow()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, applicationAsks);
    KvNativeWindow window = KvWindowCreate("Kestrova", 10, 10, 400, 300);
    QVERIFY(window != nullptr);
    // Becomes null when the widget is deleted, which is how the test sees the window's end without
    // touching a dangling pointer.
    QPointer<QWidget> widget = widgetOf(window);
    KvViewController *controller = nullptr;
    if (applicationAsks) {
        const char *arguments[] = {"--ask-before-close"};
        const KvEngineProperties properties{"", "", TEST_APP_PATH, 1, arguments};
        controller = KvViewControllerCreate(400, 300, KvEngineCreate(&properties));
        QVERIFY(controller != nullptr);
        KvWindowEmbedContent(window, KvViewGetNativeWindow(KvViewControllerGetView(controller)));
    }
    int closedCalls = 0;
    KvWindowSetClosedCallback(window, &countCall, &closedCalls);
    // Has to come before the signal is raised, since the default action of SIGINT and SIGTERM
    // would end the test program itself.
    KvWindowCloseOnTerminationSignals(window);
    KvWindowShow(window);
    QVERIFY(QTest::qWaitForWindowExposed(widget));

    if (signalNumber == 0) {
        widget->close();
    } else {
        QCOMPARE(std::raise(signalNumber), 0);
    }

    // The signal only starts the close, so the event loop has to run until the window is deleted.
    QTRY_VERIFY(widget.isNull());
    QCOMPARE(closedCalls, 1);
    // By now the window that held the view is gone, so the controller has to cope with being
    // destroyed after it. In the rows without an application the pointer is still null.
    KvViewControllerDestroy(controller);
}

void TestLinuxWindow::monitorNearestPointHasDpi()
{
    QVERIFY(KvMonitorFromPoint(10, 10) != nullptr);
    // A point far off every screen still has a nearest one.
    QCOMPARE(KvMonitorFromPoint(-100000, 100000), KvMonitorFromPoint(10, 10));
    QVERIFY(KvGetDpiForMonitor(KvMonitorFromPoint(10, 10)) >= 96);
    // Without a monitor the answer is the standard 96, the same value that is the lower bound
    // above.
    QCOMPARE(KvGetDpiForMonitor(nullptr), 96u);
}

void TestLinuxWindow::messageLoopReturnsPostedExitCode()
{
    // Queued, so that the quit is posted from inside the running loop. The code 7 cannot be
    // confused with an ordinary return of 0.
    QMetaObject::invokeMethod(
        this, [] { KvPostQuit(7); }, Qt::QueuedConnection);
    QCOMPARE(KvRunMessageLoop(), 7);
}

QTEST_MAIN(TestLinuxWindow)
#include "tst_linux_window.moc"
