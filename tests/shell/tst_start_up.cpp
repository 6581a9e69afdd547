/*
 * Runs startApplication() against a fake host and checks what it hands over: an error page when
 * the database is refused, otherwise MyApp, with a banner if the file is damaged. Each test points
 * DatabaseFactory at its own temporary folder before the start, then waits for host.root, which
 * may arrive only after events have been processed. RecordingHost also plays the engine's part at
 * closing, keeping the handlers it is given and calling them on demand. The tests share one
 * process with its connection and worker, so their declared order, in which Qt Test runs them,
 * matters.
 */
#include "main/my_app.h"
#include "main/my_home_page.h"
#include "main/start_up.h"

#include "database/database_factory.h"
#include "toolkit/modal_dialog.h"

#include "async_call.h"
#include "damaged_database.h"
#include "raw_sqlite.h"

#include "kestrova/app_entry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Ways in which the database path can hold something that the application must refuse and leave
// untouched.
enum class Fault
{
    NewerVersion,
    FolderInPlaceOfTheFile,
};

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing label yields a text that names it instead of a null access, so the failed comparison
// tells which label was absent.
QString labelText(const QWidget *root, const QString &name)
{
    const auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
}

// Keeps the root the application hands over, as the engine's view does.
class RecordingHost final : public AppHost
{
public:
    // The host owns the root from here on and deletes it when it is destroyed or given another
    // one.
    void setRoot(QWidget *root) override { this->root.reset(root); }
    void whenShutDown(std::function<void()> handler) override
    {
        shutdownHandlers.push_back(std::move(handler));
    }
    void whenCloseRequested(std::function<void(CloseAnswer answer)> handler) override
    {
        // A later handler replaces the earlier one, whereas shutdown handlers add up.
        closeHandler = std::move(handler);
    }
    // As the engine does when the user closes the window; closeAnswer is none until answered.
    void requestClose()
    {
        // Cleared first so that the answer to an earlier request cannot pass for the answer to
        // this one. A handler must have been registered, since calling an empty std::function
        // throws.
        closeAnswer.reset();
        // The answer may come long after this call, once the user has decided, so the host must
        // still exist then.
        closeHandler([this](bool mayClose) { closeAnswer = mayClose; });
    }
    // As the engine does when the window closes.
    void shutDown()
    {
        // The list is emptied before the first handler runs, so a second shutDown() does not run
        // the same handlers again, and one that registers another does not disturb the loop.
        for (const auto &handler : std::exchange(shutdownHandlers, {})) {
            handler();
        }
    }
    // Null until the application has decided what to show; the tests wait for that.
    std::unique_ptr<QWidget> root;
    std::vector<std::function<void()>> shutdownHandlers;
    std::function<void(CloseAnswer)> closeHandler;
    std::optional<bool> closeAnswer;
};

// Counts by isOpen() and not by presence, so a closed dialog that still exists as a child object
// is left out.
int openDialogs(const QWidget *root)
{
    const QList<ModalDialog *> dialogs = root->findChildren<ModalDialog *>();
    return int(std::count_if(dialogs.begin(), dialogs.end(),
                             [](const ModalDialog *dialog) { return dialog->isOpen(); }));
}

// Returns null when no such button is on screen, which lets callers retry until it appears.
// isVisible() needs shown parents too, so the window must be shown first.
QPushButton *visibleButton(const QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Lets Fault travel through a test data column. The macro specialises a Qt template and therefore
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void unopenableDatabaseShowsWhyInsteadOfTheShell();
    void refusedDatabaseIsLeftAsItIs_data();
    void refusedDatabaseIsLeftAsItIs();
    void firstStartCreatesTheDatabaseAndShowsTheShell();
    void damagedDatabaseShowsALastingBanner();
    void closingTheWindowAsksAboutAChangedForm();
    void closingTheWindowRunsTheQueuedStatements();
};

// Runs first: once a database has been opened the process keeps its connection.
void TestStartUp::unopenableDatabaseShowsWhyInsteadOfTheShell()
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where the database folder should be created.
    DatabaseFactory::setDatabasesPathForTesting(blocker + QStringLiteral("/databases"));
    RecordingHost host;

    startApplication(host);

    // Even a failed start must hand over a root, otherwise the user would face an empty window.
    QTRY_VERIFY(host.root);
    QCOMPARE(host.root->objectName(), QStringLiteral("startUpErrorPage"));
    const auto *path = host.root->findChild<QLabel *>(QStringLiteral("databasePath"));
    QVERIFY(path);
    QVERIFY2(path->text().contains(blocker + QStringLiteral("/databases/pedigree.db")),
             qPrintable(path->text()));
    QVERIFY(!host.root->findChild<QLabel *>(QStringLiteral("error"))->text().isEmpty());
}

void TestStartUp::refusedDatabaseIsLeftAsItIs_data()
{
    QTest::addColumn<Fault>("fault");
    // The error and advice columns hold fragments: the page's texts need only contain them.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("advice");

    QTest::newRow("made by a newer version")
        << Fault::NewerVersion << "pedigree.db was made by a newer version of Kestrova"
        << "Open it with the newer version of Kestrova that made it.";
    QTest::newRow("a folder where the file should be")
        << Fault::FolderInPlaceOfTheFile << "pedigree.db: it is a folder, not a file"
        << "make sure the file and its folder can be written";
}

void TestStartUp::refusedDatabaseIsLeftAsItIs()
{
    QFETCH(Fault, fault);
    QFETCH(QString, error);
    QFETCH(QString, advice);
    QTemporaryDir folder;
    const QString databases = folder.filePath(QStringLiteral("databases"));
    const QString file = databases + QStringLiteral("/pedigree.db");
    QString kept = file; // what must stay byte for byte
    switch (fault) {
    case Fault::NewerVersion:
        QVERIFY(QDir().mkpath(databases));
        // The version number 2 makes this file one from a newer version, and the row gives it
        // content worth keeping. The temporary RawSqlite is destroyed at the end of this
        // statement, before the bytes are read.
        RawSqlite(file).exec(QStringLiteral("CREATE TABLE Animals (id INTEGER PRIMARY KEY);"
                                            "INSERT INTO Animals VALUES (7);"
                                            "PRAGMA user_version = 2;"));
        break;
    case Fault::FolderInPlaceOfTheFile: {
        // Creates a folder under the database file's own name. A folder has no bytes to compare,
        // so kept moves to a note inside it.
        QVERIFY(QDir().mkpath(file));
        kept = file + QStringLiteral("/notes.txt");
        // The braces limit this object's life: it is destroyed on leaving the case, which flushes
        // and closes the note before bytesOf() reads it.
        QFile notes(kept);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("kept in the folder");
        break;
    }
    }
    const QByteArray before = bytesOf(kept);
    // Guards the comparison at the end, where two failed reads would otherwise count as equal.
    QVERIFY(!before.isEmpty());
    DatabaseFactory::setDatabasesPathForTesting(databases);
    RecordingHost host;

    startApplication(host);

    QTRY_VERIFY_WITH_TIMEOUT(host.root, 10000);
    QCOMPARE(host.root->objectName(), QStringLiteral("startUpErrorPage"));
    QCOMPARE(labelText(host.root.get(), QStringLiteral("databasePath")),
             QStringLiteral("File: ") + file);
    const QString shownError = labelText(host.root.get(), QStringLiteral("error"));
    QVERIFY2(shownError.contains(error), qPrintable(shownError));
    const QString shownAdvice = labelText(host.root.get(), QStringLiteral("advice"));
    QVERIFY2(shownAdvice.contains(advice), qPrintable(shownAdvice));
    QCOMPARE(bytesOf(kept), before);
    // SQLite keeps its rollback journal under this name, so finding one would mean that a write to
    // the refused file had been started.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
}

void TestStartUp::firstStartCreatesTheDatabaseAndShowsTheShell()
{
    QTemporaryDir folder;
    // None of the three nested folders exists yet, so the start has to create the whole path and
    // not just the last part.
    DatabaseFactory::setDatabasesPathForTesting(folder.filePath(QStringLiteral("a/b/databases")));
    RecordingHost host;

    startApplication(host);

    QTRY_VERIFY(host.root);
    QVERIFY(qobject_cast<MyApp *>(host.root.get()));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("a/b/databases/pedigree.db"))));
}

void TestStartUp::damagedDatabaseShowsALastingBanner()
{
    QTemporaryDir folder;
    const QString databases = folder.filePath(QStringLiteral("databases"));
    const QString file = databases + QStringLiteral("/pedigree.db");
    QVERIFY(QDir().mkpath(databases));
    writeDamagedDatabase(file);
    // Taken after the damage is written and before the application sees the file, so the last
    // check shows whether starting and changing pages wrote to it.
    const QByteArray before = bytesOf(file);
    DatabaseFactory::setDatabasesPathForTesting(databases);
    RecordingHost host;

    startApplication(host);

    QTRY_VERIFY_WITH_TIMEOUT(host.root, 10000);
    auto *app = qobject_cast<MyApp *>(host.root.get());
    // The message is the root's object name, so a failure tells which page came up in place of the
    // shell.
    QVERIFY2(app, qPrintable(host.root->objectName()));
    const auto *banner = app->findChild<QWidget *>(QStringLiteral("databaseDamageBanner"));
    QVERIFY(banner);
    // The banner exists from the start but may be shown later, hence the wait. isVisibleTo(app)
    // works here although the app itself is never shown.
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisibleTo(app), 10000);
    const QString advice = labelText(banner, QStringLiteral("damageAdvice"));
    QVERIFY2(advice.contains(file) && advice.contains(QStringLiteral("backup")),
             qPrintable(advice));
    const QString findings = labelText(banner, QStringLiteral("damageFindings"));
    QVERIFY2(findings.contains(QStringLiteral("out of range")), qPrintable(findings));

    // It stays whichever page is shown.
    auto *home = app->findChild<MyHomePage *>();
    QVERIFY(home);
    home->select(1);
    QVERIFY(banner->isVisibleTo(app));
    QCOMPARE(bytesOf(file), before);
}

void TestStartUp::closingTheWindowAsksAboutAChangedForm()
{
    QTemporaryDir folder;
    DatabaseFactory::setDatabasesPathForTesting(folder.filePath(QStringLiteral("databases")));
    RecordingHost host;
    startApplication(host);
    QTRY_VERIFY_WITH_TIMEOUT(host.root, 10000);
    auto *app = qobject_cast<MyApp *>(host.root.get());
    QVERIFY(app);
    // Must hold before the first requestClose(), which calls this handler.
    QVERIFY(host.closeHandler);
    app->resize(1280, 720);
    app->show();
    // The clicks and visibility checks below depend on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(app));
    // The home page alone closes at once.
    host.requestClose();
    // Compared without waiting: when there is nothing to ask, the answer must be there before
    // requestClose() returns.
    QCOMPARE(host.closeAnswer, std::optional(true));

    QWidget *addButton = nullptr;
    // The lookup is part of the condition so that each retry searches again; a pointer fetched
    // once would stay null if the button appeared later.
    QTRY_VERIFY((addButton = app->findChild<QWidget *>(QStringLiteral("addAnimalButton"))) &&
                addButton->isVisible());
    QTest::mouseClick(addButton, Qt::LeftButton);
    QWidget *nameField = nullptr;
    QTRY_VERIFY((nameField = app->findChild<QWidget *>(QStringLiteral("nameField"))) &&
                nameField->isVisible());
    // The object named nameField is a container; typing has to go to the line edit inside it.
    auto *nameEditor = nameField->findChild<QLineEdit *>();
    QVERIFY(nameEditor);
    // An unchanged form closes at once, without a question.
    host.requestClose();
    QCOMPARE(host.closeAnswer, std::optional(true));
    QVERIFY(!visibleButton(app, QStringLiteral("Discard")));

    QTest::keyClicks(nameEditor, QStringLiteral("Bella"));
    host.requestClose();
    QPushButton *keep = nullptr;
    QTRY_VERIFY((keep = visibleButton(app, QStringLiteral("Keep Editing"))));
    // While the question is open the host has no answer at all, which is different from a refusal.
    QVERIFY(!host.closeAnswer);
    QTest::mouseClick(keep, Qt::LeftButton);
    // Keep Editing answers false, so the window stays, and the form must still hold the typed
    // name.
    QTRY_COMPARE(host.closeAnswer, std::optional(false));
    QVERIFY(nameField->isVisible());
    QCOMPARE(nameEditor->text(), QStringLiteral("Bella"));

    // The window's close while the editor's own question is open leaves one question to answer.
    QTest::keyClick(nameEditor, Qt::Key_Escape);
    // Escape in a changed form opens the editor's question. Waiting for it here makes sure that
    // the close request really meets an open dialog.
    QTRY_COMPARE(openDialogs(app), 1);
    host.requestClose();
    QTRY_COMPARE(openDialogs(app), 1);
    QPushButton *discard = nullptr;
    QTRY_VERIFY((discard = visibleButton(app, QStringLiteral("Discard"))));
    QVERIFY(!host.closeAnswer);
    // One click settles both the editor's question and the waiting close request, which then gets
    // true.
    QTest::mouseClick(discard, Qt::LeftButton);
    QTRY_COMPARE(host.closeAnswer, std::optional(true));
}

// Runs last: it ends the process's database worker.
void TestStartUp::closingTheWindowRunsTheQueuedStatements()
{
    QTemporaryDir folder;
    DatabaseFactory::setDatabasesPathForTesting(folder.filePath(QStringLiteral("databases")));
    RecordingHost host;
    startApplication(host);
    QTRY_VERIFY_WITH_TIMEOUT(host.root, 10000);
    QCOMPARE(host.shutdownHandlers.size(), size_t(1));

    // A register whose statement is queued, not run, the moment the window closes.
    AsyncCall<Database> opened(DatabaseFactory::localFiles().openDatabase(
        folder.filePath(QStringLiteral("queued.db")), {}));
    // The statement can be queued only on an open database, so this step is awaited while the next
    // one is not.
    AWAIT_SUCCESS(opened);
    const Database database = opened.value();
    // Nothing here waits for the statement, so it is up to the shutdown handler to see it
    // finished.
    const auto saving = database.execute(QStringLiteral("CREATE TABLE Saved (name TEXT)"));
    host.shutDown();

    // Read through a separate connection straight after shutDown(), so the handler must not return
    // before the queue has run. The count is 1 only if the table has reached the file.
    QCOMPARE(
        RawSqlite(folder.filePath(QStringLiteral("queued.db")))
            .integer(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Saved'")),
        1);
}

QTEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
