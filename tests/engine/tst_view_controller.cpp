// The engine runs an application library in its view and reports frames drawn while hidden.
#include "kestrova/engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a unique_ptr release the controller at the end of a test, also when a failed check returns
// early. The deleter does not run for a null pointer, so a failed start needs no special case.
struct ControllerDeleter
{
    void operator()(KvViewController *controller) const { KvViewControllerDestroy(controller); }
};
using Controller = std::unique_ptr<KvViewController, ControllerDeleter>;

// Starts an application library in a new view and gives back an empty pointer when that fails,
// which the tests for failed starts rely on.
Controller createController(const QString &appLibraryPath, const QStringList &arguments = {},
                            QSize size = {320, 200})
{
    const std::string path = appLibraryPath.toStdString();
    std::vector<std::string> argumentTexts;
    for (const QString &argument : arguments) {
        argumentTexts.push_back(argument.toStdString());
    }
    // The pointers are collected only after all texts are stored. Adding another string could make
    // the vector move its contents and leave earlier pointers dangling.
    std::vector<const char *> argv;
    for (const std::string &argument : argumentTexts) {
        argv.push_back(argument.c_str());
    }
    const KvEngineProperties properties{
        .assetsPath = "data/assets",
        .icuDataPath = "data/icudtl.dat",
        .appLibraryPath = path.c_str(),
        .entrypointArgc = static_cast<int>(argv.size()),
        .entrypointArgv = argv.data(),
    };
    // The engine copies everything it is given; nothing here outlives this call.
    return Controller(
        KvViewControllerCreate(size.width(), size.height(), KvEngineCreate(&properties)));
}

QWidget *viewOf(KvViewController *controller)
{
    return reinterpret_cast<QWidget *>(KvViewGetNativeWindow(KvViewControllerGetView(controller)));
}

// What the view looked like each time the next-frame callback ran.
struct FrameLog
{
    explicit FrameLog(QWidget *view) : view(view) {}

    // Not owned: the view has to exist whenever record can still run.
    QWidget *view;
    int frames = 0;
    bool viewVisible = false;
    QString rootText;

    // A static function fits the engine's callback, which passes the log back as a plain pointer.
    // It looks the root up anew in each frame, so a frame drawn before the application set one
    // would leave rootText empty and show the mistake.
    static void record(void *self)
    {
        auto *log = static_cast<FrameLog *>(self);
        ++log->frames;
        log->viewVisible = log->view->isVisible();
        const auto *root = log->view->findChild<QLabel *>(QStringLiteral("testAppRoot"));
        log->rootText = root != nullptr ? root->text() : QString();
    }
};

} // namespace

class TestViewController final : public QObject
{
    Q_OBJECT

private slots:
    void reportsFirstFrameOfTheRootWhileHidden_data();
    void reportsFirstFrameOfTheRootWhileHidden();
    void nextFrameCallbackRunsOnceForEachRequest();
    void resolvesRelativePathsAgainstProgramFolder();
    void failsWithoutUsableAppLibrary_data();
    void failsWithoutUsableAppLibrary();
    void failsWhenAppMainThrows();
    void pluginRegistrarIsOnePerName();
    void userCloseWaitsForTheApplicationsAnswer_data();
    void userCloseWaitsForTheApplicationsAnswer();
};

void TestViewController::reportsFirstFrameOfTheRootWhileHidden_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("root set in main") << QStringList{
        QStringLiteral("alpha"), QStringLiteral("two words"), QStringLiteral("Grüße")};
    // Here the application sets its root 100 ms after main has begun, so a frame of the still
    // empty view must not be reported as the first.
    QTest::newRow("root set after main returned") << QStringList{QStringLiteral("--root-later")};
}

void TestViewController::reportsFirstFrameOfTheRootWhileHidden()
{
    QFETCH(QStringList, arguments);
    const Controller controller = createController(QString::fromUtf8(TEST_APP_PATH), arguments);
    QVERIFY(controller);
    QWidget *view = viewOf(controller.get());
    QVERIFY(view != nullptr);
    QCOMPARE(view->size(), QSize(320, 200));

    FrameLog log(view);
    KvEngineSetNextFrameCallback(KvViewControllerGetEngine(controller.get()), &FrameLog::record,
                                 &log);
    KvViewControllerForceRedraw(controller.get());

    // Waiting here also runs the event loop, without which the application's timer for a late root
    // would never fire.
    QTRY_COMPARE(log.frames, 1);
    // Nothing has shown the view, so the frame must have been drawn while it was hidden; a host
    // can therefore wait for it before showing its window.
    QVERIFY(!log.viewVisible);
    // The first reported frame already holds the application's root, with its arguments.
    QCOMPARE(log.rootText, arguments.join(u'|'));
}

void TestViewController::nextFrameCallbackRunsOnceForEachRequest()
{
    const Controller controller = createController(QString::fromUtf8(TEST_APP_PATH));
    QVERIFY(controller);
    KvEngine *engine = KvViewControllerGetEngine(controller.get());
    FrameLog log(viewOf(controller.get()));

    KvEngineSetNextFrameCallback(engine, &FrameLog::record, &log);
    QTRY_COMPARE(log.frames, 1);
    // No callback is set for these two redraws. If the first one were kept, it would count them
    // and log.frames would rise above 1.
    KvViewControllerForceRedraw(controller.get());
    KvViewControllerForceRedraw(controller.get());
    // The next frame runs only the callback set last: the first one has run and is forgotten.
    bool secondFrame = false;
    KvEngineSetNextFrameCallback(
        engine, [](void *flag) { *static_cast<bool *>(flag) = true; }, &secondFrame);
    QTRY_VERIFY(secondFrame);
    QCOMPARE(log.frames, 1);
}

void TestViewController::resolvesRelativePathsAgainstProgramFolder()
{
    QTemporaryDir otherFolder;
    QVERIFY(otherFolder.isValid());
    const QString previousFolder = QDir::currentPath();
    // With another current folder, the relative path only leads to the library if the engine
    // resolves it against the program's folder.
    QVERIFY(QDir::setCurrent(otherFolder.path()));
    const QString relativePath = QDir(QCoreApplication::applicationDirPath())
                                     .relativeFilePath(QString::fromUtf8(TEST_APP_PATH));
    // relativeFilePath can return an absolute path, and with one the test would pass without
    // checking anything.
    QVERIFY(QDir::isRelativePath(relativePath));

    const Controller controller = createController(relativePath);
    // Restored before the controller is checked, because a failed check returns at once and would
    // leave the later tests in a folder that is about to be deleted.
    QVERIFY(QDir::setCurrent(previousFolder));
    QVERIFY(controller);
}

void TestViewController::failsWithoutUsableAppLibrary_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("appLibraryPath");
    QTest::newRow("missing file") << QString() << QByteArray() << QStringLiteral("app.so");
    // The first column names a file that the test creates with the given content; where it is
    // empty, no file is written.
    QTest::newRow("not a library")
        << QStringLiteral("app.so") << QByteArray("not a library") << QStringLiteral("app.so");
    QTest::newRow("no main entry point")
        << QString() << QByteArray() << QStringLiteral(TEST_APP_WITHOUT_MAIN_PATH);
}

void TestViewController::failsWithoutUsableAppLibrary()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, appLibraryPath);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!fileName.isEmpty()) {
        // The file closes at the end of this block, so its content is on disk before the engine
        // tries to load it.
        QFile file(folder.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // absoluteFilePath puts a plain name into the temporary folder but leaves an absolute path as
    // it is, so one line serves all three rows.
    QVERIFY(!createController(QDir(folder.path()).absoluteFilePath(appLibraryPath)));
}

void TestViewController::failsWhenAppMainThrows()
{
    const int widgetsBefore = QApplication::allWidgets().size();
    // With "--fail" the application's main throws a std::runtime_error. It must come out as an
    // empty controller and not as an exception in the caller.
    QVERIFY(!createController(QString::fromUtf8(TEST_APP_PATH), {QStringLiteral("--fail")}));
    // The view created for the failed start is gone with it.
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
}

void TestViewController::pluginRegistrarIsOnePerName()
{
    const KvEngineProperties properties{"", "", "app.so", 0, nullptr};
    // This engine is not handed to a view controller, so the test destroys it itself at the end.
    KvEngine *engine = KvEngineCreate(&properties);
    QVERIFY(engine != nullptr);

    KvPluginRegistrar *fileSelector = KvEngineGetPluginRegistrar(engine, "file_selector");
    QVERIFY(fileSelector != nullptr);
    // Asking again for a name must give the same registrar, another name a different one, and a
    // null name none.
    QCOMPARE(KvEngineGetPluginRegistrar(engine, "file_selector"), fileSelector);
    QVERIFY(KvEngineGetPluginRegistrar(engine, "other") != fileSelector);
    QCOMPARE(KvEngineGetPluginRegistrar(engine, nullptr), nullptr);
    QVERIFY(KvEngineDestroy(engine));
}

void TestViewController::userCloseWaitsForTheApplicationsAnswer_data()
{
    QTest::addColumn<bool>("applicationAsks");
    QTest::newRow("the application has no say") << false;
    QTest::newRow("the application asks") << true;
}

// The view shown in the Linux host's window, as the host places it.
void TestViewController::userCloseWaitsForTheApplicationsAnswer()
{
    QFETCH(bool, applicationAsks);
    const Controller controller = createController(
        TEST_APP_PATH,
        applicationAsks ? QStringList{QStringLiteral("--ask-before-close")} : QStringList{});
    QVERIFY(controller);
    KvNativeWindow window = KvWindowCreate("Kestrova", 10, 10, 400, 300);
    QVERIFY(window != nullptr);
    // The window deletes itself once the close is allowed, so the test watches it through a
    // pointer that then becomes null.
    QPointer<QWidget> windowWidget = reinterpret_cast<QWidget *>(window);
    KvWindowEmbedContent(window, KvViewGetNativeWindow(KvViewControllerGetView(controller.get())));
    int closedCalls = 0;
    KvWindowSetClosedCallback(
        window, [](void *calls) { ++*static_cast<int *>(calls); }, &closedCalls);
    KvWindowShow(window);
    QVERIFY(QTest::qWaitForWindowExposed(windowWidget));
    // The application sets its root inside main, before createController returns, so it can be
    // looked up without waiting.
    auto *root = windowWidget->findChild<QLabel *>(QStringLiteral("testAppRoot"));
    QVERIFY(root != nullptr);

    windowWidget->close();
    // An application that did not ask to be consulted has no say, so the close goes through and
    // the callback runs once.
    if (!applicationAsks) {
        QTRY_VERIFY(windowWidget.isNull());
        QCOMPARE(closedCalls, 1);
        return;
    }
    // Checked without waiting: the question has to be put to the application during close itself.
    QCOMPARE(root->property("closeAsked").toInt(), 1);
    // Asked again while the answer is awaited, the application is not asked twice.
    windowWidget->close();
    QCOMPARE(root->property("closeAsked").toInt(), 1);
    auto *keepOpen = root->findChild<QPushButton *>(QStringLiteral("keepOpen"));
    auto *letClose = root->findChild<QPushButton *>(QStringLiteral("letClose"));
    QVERIFY(keepOpen && letClose && keepOpen->isVisible());

    // The click answers no; the application then hides both buttons and disconnects them from this
    // answer.
    QTest::mouseClick(keepOpen, Qt::LeftButton);
    // Delivers what the answer may have queued, so that a close still on its way would show in the
    // checks that follow.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!windowWidget.isNull());
    QVERIFY(windowWidget->isVisible());
    QCOMPARE(closedCalls, 0);

    // Kept open once, the window asks again on the next close, and closes on yes.
    windowWidget->close();
    // The count goes from 1 to 2 because the earlier question has been answered. The same two
    // buttons now belong to the new question only.
    QCOMPARE(root->property("closeAsked").toInt(), 2);
    QVERIFY(!windowWidget.isNull());
    QTest::mouseClick(letClose, Qt::LeftButton);
    QTRY_VERIFY(windowWidget.isNull());
    // The window was told to close three times, but the callback reports only the one close that
    // went through.
    QCOMPARE(closedCalls, 1);
}

QTEST_MAIN(TestViewController)
#include "tst_view_controller.moc"
