// The built Linux host, run from a folder laid out as delivered: the program and "data/app.so".
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A copy of the host program with the given application library (none when empty) as its
// "data/app.so".
bool layOutHost(const QTemporaryDir &folder, const QString &appLibraryPath)
{
    const QDir root(folder.path());
    // The data folder is made before the library is copied, since QFile::copy creates no folders.
    // It does carry over the permissions, which keeps the copied program executable.
    if (!QFile::copy(QString::fromUtf8(HOST_PATH), root.filePath(QStringLiteral("kestrova"))) ||
        !root.mkpath(QStringLiteral("data"))) {
        return false;
    }
    // An empty path counts as success and leaves the data folder empty, which is what the "no
    // app.so" case needs.
    return appLibraryPath.isEmpty() ||
           QFile::copy(appLibraryPath, root.filePath(QStringLiteral("data/app.so")));
}

} // namespace

class TestLinuxHost final : public QObject
{
    Q_OBJECT

private slots:
    void closesWithExitCodeZero_data();
    void closesWithExitCodeZero();
    void exitsWithOneWhenAppCannotStart_data();
    void exitsWithOneWhenAppCannotStart();
};

void TestLinuxHost::closesWithExitCodeZero_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("locale");
    // The C locale is included because the argument "Grüße" must reach the application as the same
    // UTF-8 bytes there as in a UTF-8 locale.
    QTest::newRow("SIGTERM, C locale") << SIGTERM << QStringLiteral("C");
    QTest::newRow("SIGINT, UTF-8 locale") << SIGINT << QStringLiteral("C.UTF-8");
}

void TestLinuxHost::closesWithExitCodeZero()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, locale);
    QTemporaryDir folder;
    QVERIFY(layOutHost(folder, QString::fromUtf8(TEST_APP_PATH)));

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other locale variables inherited from the environment.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    host.setProcessEnvironment(environment);
    // Started from elsewhere: the host finds its data folder beside itself.
    host.setWorkingDirectory(QDir::tempPath());
    host.start(QDir(folder.path()).filePath(QStringLiteral("kestrova")),
               {QStringLiteral("alpha"), QStringLiteral("two words"), QStringLiteral("Grüße")});
    QVERIFY(host.waitForStarted());

    // Each read empties the process's buffer, so the pieces are gathered here; otherwise the first
    // lines would be gone when the start of the output is compared.
    QByteArray output;
    // The root sees its window shown only once the host has had the first frame.
    QTRY_VERIFY_WITH_TIMEOUT((output += host.readAllStandardOutput()).contains("test app: shown"),
                             20000);
    QCOMPARE(::kill(static_cast<pid_t>(host.processId()), signalNumber), 0);
    QVERIFY(host.waitForFinished(20000));
    output += host.readAllStandardOutput();

    // A process ended by the signal's default action would be reported as a crash. A normal exit
    // with 0 shows that the host caught the signal and closed in order.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);
    // In UTF-8, ü is C3 BC and ß is C3 9F. The literal is split before the last "e" because that
    // letter is also a hex digit and would be read as part of the escape.
    const QByteArray expectedStart = "test app: plugins registered\n"
                                     "test app: main\n"
                                     "test app: argument 0: alpha\n"
                                     "test app: argument 1: two words\n"
                                     "test app: argument 2: Gr\xc3\xbc\xc3\x9f"
                                     "e\n";
    QVERIFY2(output.startsWith(expectedStart), output.constData());
}

void TestLinuxHost::exitsWithOneWhenAppCannotStart_data()
{
    QTest::addColumn<QString>("appLibraryPath");
    QTest::newRow("no app.so") << QString();
    QTest::newRow("app.so without main") << QStringLiteral(TEST_APP_WITHOUT_MAIN_PATH);
}

void TestLinuxHost::exitsWithOneWhenAppCannotStart()
{
    QFETCH(QString, appLibraryPath);
    QTemporaryDir folder;
    QVERIFY(layOutHost(folder, appLibraryPath));

    QProcess host;
    host.start(QDir(folder.path()).filePath(QStringLiteral("kestrova")), {});
    QVERIFY(host.waitForFinished(20000));

    // The host has to report the failure and leave by itself; an exception that escaped would end
    // it abnormally instead.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 1);
    const QByteArray errors = host.readAllStandardError();
    // The message must give the library's full path beside the program. The comparison stops at
    // the closing quote, so the reason that follows may differ between the two cases.
    const QByteArray expectedPath =
        QDir(folder.path()).filePath(QStringLiteral("data/app.so")).toUtf8();
    QVERIFY2(errors.contains("kestrova engine: cannot load the application library \"" +
                             expectedPath + '"'),
             errors.constData());
}

QTEST_MAIN(TestLinuxHost)
#include "tst_linux_host.moc"
