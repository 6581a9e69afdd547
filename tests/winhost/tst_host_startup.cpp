// Runs the real kestrova.exe under wine against the test engine: exit codes, the arguments
// handed to the engine, the order of the start-up steps and the diagnostic output.
#include "wine_session.h"

#include <QTest>

#include <optional>

// Each test lays out a program folder, runs the host in it to its end and then judges the finished
// run by its exit code, its output and the engine's log. The Wine session is shared by all tests,
// the layout is made anew for each run.
class HostStartupTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCode_data();
    void exitCode();
    void arguments_data();
    void arguments();
    void startsEngineBeforeShowingWindow();
    void diagnosticLinesReachStandardOutput();

private:
    WineSession _session;
};

void HostStartupTest::initTestCase()
{
    // Without a working session no run could tell anything about the host, so the reason is
    // reported once here.
    QVERIFY2(_session.problem().isEmpty(), qPrintable(_session.problem()));
}

void HostStartupTest::exitCode_data()
{
    QTest::addColumn<EngineFile>("engine");
    QTest::addColumn<bool>("withAppLibrary");
    QTest::addColumn<QString>("engineFailure");
    QTest::addColumn<int>("expectedExitCode");
    // A part of the expected error output. Rows that leave it empty do not check the output, as
    // every text contains the empty one.
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("window closed") << EngineFile::Test << true << QString() << 0 << QString();
    QTest::newRow("engine library missing") << EngineFile::Missing << true << QString() << 1
                                            << QStringLiteral("Cannot load the engine library");
    // The file loads as a library here, so the failure comes one step later than in the rows
    // around it, and the message must name the function.
    QTest::newRow("engine library lacks functions")
        << EngineFile::Incomplete << true << QString() << 1
        << QStringLiteral("lacks the function KvEngineCreate");
    QTest::newRow("engine file is no library") << EngineFile::Corrupt << true << QString() << 1
                                               << QStringLiteral("Cannot load the engine library");
    QTest::newRow("application library missing")
        << EngineFile::Test << false << QString() << 1
        << QStringLiteral("cannot load the application library data\\app.so");
    // From here on both libraries are in place and the engine itself is told to fail.
    QTest::newRow("engine cannot be created")
        << EngineFile::Test << true << QStringLiteral("create") << 1 << QString();
    QTest::newRow("view controller without view")
        << EngineFile::Test << true << QStringLiteral("view") << 1 << QString();
}

void HostStartupTest::exitCode()
{
    QFETCH(EngineFile, engine);
    QFETCH(bool, withAppLibrary);
    QFETCH(QString, engineFailure);
    QFETCH(int, expectedExitCode);
    QFETCH(QString, expectedError);

    const HostLayout layout(engine, withAppLibrary);
    QVERIFY(layout.isValid());
    QProcessEnvironment settings;
    // Without a failure to provoke, the setting is left out altogether rather than set to empty
    // text.
    if (!engineFailure.isEmpty()) {
        settings.insert(QStringLiteral("FAIL"), engineFailure);
    }

    const HostRun run = _session.runHost(layout, settings);

    // Checked first, because the exit code means nothing for a host that is still running.
    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, expectedExitCode);
    QVERIFY2(run.standardError.contains(expectedError), qPrintable(run.standardError));
    // The engine logs this line only after running the next-frame callback. A host that fails
    // earlier leaves no such line, the list is empty and the window counts as not shown.
    const bool shown =
        run.values(QStringLiteral("window-visible")) == QStringList{QStringLiteral("1")};
    QCOMPARE(shown, expectedExitCode == 0);
    // A view controller that was made is shut down, whether the window opened or not.
    const bool controllerMade = engineFailure == QStringLiteral("view") || expectedExitCode == 0;
    // The count must match exactly, so a second shutdown fails as well. With "create" no
    // controller exists and 0 is expected; with "view" one exists although the exit code is 1.
    QCOMPARE(run.log.count(QStringLiteral("view-controller-destroy")), controllerMade ? 1 : 0);
}

void HostStartupTest::arguments_data()
{
    // The command line is raw text that the host has to split itself, so quotes and backslashes in
    // it are part of the input.
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << QString() << QStringList();
    QTest::newRow("word and quoted words")
        << QStringLiteral("alpha \"two words\"")
        << QStringList{QStringLiteral("alpha"), QStringLiteral("two words")};
    QTest::newRow("beyond ASCII") << QStringLiteral("Zo\u00EB \u65E5\u672C\u8A9E")
                                  << QStringList{QStringLiteral("Zo\u00EB"),
                                                 QStringLiteral("\u65E5\u672C\u8A9E")};
    // An empty pair of quotes is an argument of its own, so three are expected, not two.
    QTest::newRow("empty argument")
        << QStringLiteral("alpha \"\" omega")
        << QStringList{QStringLiteral("alpha"), QStringLiteral(""), QStringLiteral("omega")};
    // Half of a surrogate pair has no valid UTF-8 form. The argument must still keep its place, so
    // that "after" stays the third one.
    QTest::newRow("lone surrogate becomes empty text")
        << QStringLiteral("before ") + QChar(0xD800) + QStringLiteral(" after")
        << QStringList{QStringLiteral("before"), QStringLiteral(""), QStringLiteral("after")};
    QTest::newRow("escaped quotes and trailing backslash")
        << QStringLiteral(R"(\"quoted\" "C:\Program Files\\")")
        << QStringList{QStringLiteral("\"quoted\""), QStringLiteral("C:\\Program Files\\")};
}

void HostStartupTest::arguments()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, expected);

    const HostLayout layout(EngineFile::Test, true);
    QVERIFY(layout.isValid());

    const HostRun run = _session.runHostWithCommandLine(layout, commandLine);

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    // The count is logged apart from the arguments, so the row without arguments still needs a
    // line saying 0.
    QCOMPARE(run.values(QStringLiteral("argument-count")),
             QStringList{QString::number(expected.size())});
    QCOMPARE(run.values(QStringLiteral("argument")), expected);
}

void HostStartupTest::startsEngineBeforeShowingWindow()
{
    const HostLayout layout(EngineFile::Test, true);
    QVERIFY(layout.isValid());

    const HostRun run = _session.runHost(layout);

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    // The project: paths relative to the data folder, resolved by the engine.
    QCOMPARE(run.values(QStringLiteral("engine-create assets")),
             QStringList{QStringLiteral("data\\assets")});
    QCOMPARE(run.values(QStringLiteral("engine-create icu")),
             QStringList{QStringLiteral("data\\icudtl.dat")});
    QCOMPARE(run.values(QStringLiteral("engine-create app")),
             QStringList{QStringLiteral("data\\app.so")});

    // The view is made at the client area's size and fills it when the window appears.
    const QStringList client = run.values(QStringLiteral("reveal-client"));
    // Ensures that first() below has an element to return.
    QCOMPARE(client.size(), 1);
    QCOMPARE(run.values(QStringLiteral("reveal-content")), client);
    // The client rectangle is logged as left, top, width and height, the view's creation only as a
    // size, so the origin is put in front. If the creation line is missing, value(0) gives empty
    // text and the comparison fails.
    QCOMPARE(QStringLiteral("0 0 ") + run.values(QStringLiteral("view-controller-create")).value(0),
             client.first());

    // The plugin is bound, the window waits for a frame drawn after the callback was set, and
    // the engine's first frame, drawn before that, does not show it.
    const qsizetype registrar = run.indexOf(QStringLiteral("plugin-registrar file_selector"));
    const qsizetype callback = run.indexOf(QStringLiteral("next-frame-callback"));
    const qsizetype redraw = run.indexOf(QStringLiteral("force-redraw"));
    // The second frame is the one that matters: the first was drawn with no callback set and could
    // not show the window.
    const qsizetype frameAfterRedraw = run.indexOf(QStringLiteral("frame 2"));
    QVERIFY(run.indexOf(QStringLiteral("frame 1")) < registrar);
    // A missing line has a negative index. Since this index is at least 0 and each later one must
    // be greater, the comparisons below also prove that those lines exist.
    QVERIFY(registrar >= 0);
    QVERIFY(registrar < callback);
    QVERIFY(callback < redraw);
    QVERIFY(redraw < frameAfterRedraw);
    // Logged just before the callback runs. Together with the next check it shows that the
    // callback is what makes the window visible.
    QCOMPARE(run.values(QStringLiteral("visible-before-callback")),
             QStringList{QStringLiteral("0")});
    QCOMPARE(run.values(QStringLiteral("window-visible")), QStringList{QStringLiteral("1")});
    QCOMPARE(run.values(QStringLiteral("window-title")), QStringList{QStringLiteral("Kestrova")});
    QCOMPARE(run.values(QStringLiteral("window-class-icon")), QStringList{QStringLiteral("1")});
    QCOMPARE(run.values(QStringLiteral("plugin-bound")),
             QStringList{QStringLiteral("file_selector")});
}

void HostStartupTest::diagnosticLinesReachStandardOutput()
{
    const HostLayout layout(EngineFile::Test, true);
    QVERIFY(layout.isValid());

    // Wine hands the program the pipes of this process as its standard handles, with no
    // console to attach to.
    const HostRun run = _session.runHost(layout);

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    // The text comes from the engine, not from the host, so finding it here shows that output
    // written by the loaded library gets through too.
    QVERIFY2(run.standardOutput.contains(
                 QStringLiteral("Test engine: application started with 0 arguments")),
             qPrintable(run.standardOutput));
}

QTEST_GUILESS_MAIN(HostStartupTest)
#include "tst_host_startup.moc"
