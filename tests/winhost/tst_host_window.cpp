// Runs the real kestrova.exe under wine against the test engine, which reports the window as
// the host made it and then works it: DPI scaling, the title bar's theme, the content kept
// filling the window, and the messages the host hands on.
#include "wine_session.h"

#include <QTest>

#include <optional>

namespace {

const QString kDesktopKey = QStringLiteral("Control Panel\\Desktop");
// The same key that the test engine writes when it changes the theme during a run; the two paths
// must stay equal.
const QString kPersonalizeKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

// The DWM attribute calls the engine saw: attribute 20 (dark title bar) with a 4-byte value.
QString darkTitleBar(bool dark)
{
    // For a dark title bar this gives "20 1 size 4", for a light one "20 0 size 4".
    return QStringLiteral("20 %1 size 4").arg(dark ? 1 : 0);
}

} // namespace

// Each test sets up the registry or the engine's settings, runs the host once and compares the
// lines that the engine logged.
class HostWindowTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void geometryFollowsDpi_data();
    void geometryFollowsDpi();
    void titleBarFollowsTheme_data();
    void titleBarFollowsTheme();
    void contentFillsClientArea_data();
    void contentFillsClientArea();
    void handsMessagesOn();

private:
    HostRun runWithTestEngine(const QProcessEnvironment &settings = {});

    WineSession _session;
};

void HostWindowTest::initTestCase()
{
    QVERIFY2(_session.problem().isEmpty(), qPrintable(_session.problem()));
}

HostRun HostWindowTest::runWithTestEngine(const QProcessEnvironment &settings)
{
    const HostLayout layout(EngineFile::Test, true);
    // QVERIFY returns without a value and cannot be used in a function that has a result, so a bad
    // layout gives a default run instead.
    if (!layout.isValid()) {
        return {};
    }
    return _session.runHost(layout, settings);
}

void HostWindowTest::geometryFollowsDpi_data()
{
    QTest::addColumn<quint32>("dpi");
    QTest::addColumn<QString>("expectedWindow");

    // The host's size and position at 96 DPI are scaled by dpi / 96. At 120 DPI the factor is
    // 1.25: 1280 x 720 becomes 1600 x 900, and the position 10 becomes 12.5, of which 12 is kept.
    // At 144 DPI it is 1.5, which gives 15 and 1920 x 1080.
    QTest::newRow("96 DPI") << 96u << QStringLiteral("10 10 1280 720");
    QTest::newRow("120 DPI") << 120u << QStringLiteral("12 12 1600 900");
    QTest::newRow("144 DPI") << 144u << QStringLiteral("15 15 1920 1080");
}

void HostWindowTest::geometryFollowsDpi()
{
    QFETCH(quint32, dpi);
    QFETCH(QString, expectedWindow);
    // Wine reads the DPI when a program starts.
    const ScopedUserRegistryValue logPixels(_session, kDesktopKey, QStringLiteral("LogPixels"),
                                            dpi);
    QVERIFY(logPixels.isSet());

    const HostRun run = runWithTestEngine();

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.values(QStringLiteral("dpi-for-monitor")),
             QStringList{QStringLiteral("1 %1").arg(dpi)});
    QCOMPARE(run.values(QStringLiteral("window-rect")), QStringList{expectedWindow});
}

void HostWindowTest::titleBarFollowsTheme_data()
{
    // Without a value the setting is to be absent from the registry, which differs from 0, the
    // dark theme.
    QTest::addColumn<std::optional<quint32>>("appsUseLightTheme");
    QTest::addColumn<QString>("colorizationChange");
    QTest::addColumn<QStringList>("expectedAttributes");

    // The first attribute belongs to the start of the host, the second to the change during the
    // run. The value 0 gives a dark title bar, then the engine writes 1, sends the message and a
    // light one must follow.
    QTest::newRow("dark, then light") << std::optional<quint32>(0) << QStringLiteral("light")
                                      << QStringList{darkTitleBar(true), darkTitleBar(false)};
    QTest::newRow("light, then dark") << std::optional<quint32>(1) << QStringLiteral("dark")
                                      << QStringList{darkTitleBar(false), darkTitleBar(true)};
    // The engine sends the message but leaves the registry alone, so the setting is still missing
    // and the title bar must not be touched at either point.
    QTest::newRow("setting missing")
        << std::optional<quint32>() << QStringLiteral("unchanged") << QStringList();
}

void HostWindowTest::titleBarFollowsTheme()
{
    QFETCH(std::optional<quint32>, appsUseLightTheme);
    QFETCH(QString, colorizationChange);
    QFETCH(QStringList, expectedAttributes);
    const ScopedUserRegistryValue lightTheme(
        _session, kPersonalizeKey, QStringLiteral("AppsUseLightTheme"), appsUseLightTheme);
    QVERIFY(lightTheme.isSet());

    QProcessEnvironment settings;
    settings.insert(QStringLiteral("COLORIZATION_CHANGE"), colorizationChange);
    const HostRun run = runWithTestEngine(settings);

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    // Proves that the engine got as far as the change. Otherwise the empty list expected for the
    // missing setting could come from a run that never tried it.
    QVERIFY(run.indexOf(QStringLiteral("colorization-changed")) >= 0);
    QCOMPARE(run.values(QStringLiteral("dwm-attribute")), expectedAttributes);
}

void HostWindowTest::contentFillsClientArea_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QString>("expectedWindow");

    // The sizes lie on either side of the 1280 x 720 that the window has at 96 DPI, so the content
    // has to shrink in one row and grow in the other.
    QTest::newRow("made smaller") << QStringLiteral("RESIZE") << QStringLiteral("640,400")
                                  << QStringLiteral("resized") << QString();
    QTest::newRow("made larger") << QStringLiteral("RESIZE") << QStringLiteral("1700,1000")
                                 << QStringLiteral("resized") << QString();
    // The value is x, y, width and height of the rectangle suggested to the host, which must take
    // it exactly. The rows above expect no window rectangle, as there the engine sets the size
    // itself.
    QTest::newRow("DPI changed") << QStringLiteral("DPI_CHANGE")
                                 << QStringLiteral("100,80,1000,600")
                                 << QStringLiteral("dpi-changed")
                                 << QStringLiteral("100 80 1000 600");
}

void HostWindowTest::contentFillsClientArea()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, placement);
    QFETCH(QString, expectedWindow);

    QProcessEnvironment settings;
    // The names come without the KESTROVA_TEST_ENGINE_ prefix under which the engine reads them.
    settings.insert(setting, value);
    const HostRun run = runWithTestEngine(settings);

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    const QStringList client = run.values(placement + QStringLiteral("-client"));
    QCOMPARE(client.size(), 1);
    // The client area must really have changed since the window appeared; otherwise content that
    // never moved would pass the next check.
    QVERIFY(client != run.values(QStringLiteral("reveal-client")));
    QCOMPARE(run.values(placement + QStringLiteral("-content")), client);
    if (!expectedWindow.isEmpty()) {
        QCOMPARE(run.values(QStringLiteral("dpi-changed-window-rect")),
                 QStringList{expectedWindow});
    }
}

void HostWindowTest::handsMessagesOn()
{
    const HostRun run = runWithTestEngine();

    QVERIFY2(run.finished, "the host did not end");
    QCOMPARE(run.exitCode, 0);
    // The engine sees each message first; what it handles is not handled again.
    QCOMPARE(run.values(QStringLiteral("probe-result")), QStringList{QStringLiteral("4242")});
    // The engine sends WM_FONTCHANGE to the top-level window, so this line appears only if the
    // host passes the message back to it.
    QCOMPARE(run.indexOf(QStringLiteral("reload-system-fonts")) >= 0, true);
    // The focus was on the top-level window just before the activation, so the host must have
    // moved it to the content.
    QCOMPARE(run.values(QStringLiteral("focus-after-activate")),
             QStringList{QStringLiteral("content")});
}

QTEST_GUILESS_MAIN(HostWindowTest)
#include "tst_host_window.moc"
