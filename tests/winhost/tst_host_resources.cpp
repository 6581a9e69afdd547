// Reads the resources of the built kestrova.exe as Windows reads them (under wine): the icon,
// the manifest and the version block.
#include "wine_session.h"

#include <QTest>

// Reads the program's resources once, as lines of a key and a value, and checks them in the tests
// that follow.
class HostResourcesTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconIsOnePng();
    void manifest_data();
    void manifest();
    void version_data();
    void version();

private:
    QStringList values(const QString &key) const;

    WineSession _session;
    QStringList _resources;
};

void HostResourcesTest::initTestCase()
{
    QVERIFY2(_session.problem().isEmpty(), qPrintable(_session.problem()));
    // All tests share this one reading. A failure here makes Qt Test skip them.
    _resources =
        _session.programResources(WineSession::windowsProgram(QStringLiteral("kestrova.exe")));
    QVERIFY(!_resources.isEmpty());
}

QStringList HostResourcesTest::values(const QString &key) const
{
    QStringList found;
    for (const QString &line : _resources) {
        // The space after the key keeps it from matching a longer key that starts the same way.
        // Keys may hold spaces themselves: for "string ProductName", the line "string ProductName
        // Kestrova" gives "Kestrova".
        if (line.startsWith(key + QLatin1Char(' '))) {
            found.append(line.mid(key.size() + 1));
        }
    }
    return found;
}

void HostResourcesTest::iconIsOnePng()
{
    // Comparing whole lists also fails when the line is missing or appears twice.
    QCOMPARE(values(QStringLiteral("icon-images")), QStringList{QStringLiteral("1")});
    QCOMPARE(values(QStringLiteral("icon-png")), QStringList{QStringLiteral("1")});
}

void HostResourcesTest::manifest_data()
{
    QTest::addColumn<QString>("expected");

    // Each row is a piece of text that must stand in the manifest literally, including its quotes
    // or angle brackets.
    QTest::newRow("no elevation") << QStringLiteral(R"(level="asInvoker")");
    QTest::newRow("per-monitor DPI awareness") << QStringLiteral(">PerMonitorV2<");
    QTest::newRow("Windows 10") << QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}");
}

void HostResourcesTest::manifest()
{
    QFETCH(QString, expected);
    const QStringList manifest = values(QStringLiteral("manifest"));
    // A failed QCOMPARE leaves the function, so first() below is never called on an empty list.
    QCOMPARE(manifest.size(), 1);
    QVERIFY2(manifest.first().contains(expected), qPrintable(manifest.first()));
}

void HostResourcesTest::version_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The numeric fields hold four numbers, so build 58 is the fourth one here, while the version
    // strings below write it as "+58". Both forms must change together when the version does.
    QTest::newRow("numeric file version") << "fixed-file-version"
                                          << "1.0.0.58";
    QTest::newRow("numeric product version") << "fixed-product-version"
                                             << "1.0.0.58";
    // Language 0409 is US English and 1252 the Western European Windows code page.
    QTest::newRow("language and code page") << "translation"
                                            << "0409 1252";
    QTest::newRow("FileDescription") << "string FileDescription"
                                     << "Kestrova";
    QTest::newRow("ProductName") << "string ProductName"
                                 << "Kestrova";
    QTest::newRow("InternalName") << "string InternalName"
                                  << "kestrova";
    QTest::newRow("OriginalFilename") << "string OriginalFilename"
                                      << "kestrova.exe";
    QTest::newRow("FileVersion") << "string FileVersion"
                                 << "1.0.0+58";
    QTest::newRow("ProductVersion") << "string ProductVersion"
                                    << "1.0.0+58";
}

void HostResourcesTest::version()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Exactly one line per key is accepted.
    QCOMPARE(values(key), QStringList{expected});
}

QTEST_GUILESS_MAIN(HostResourcesTest)
#include "tst_host_resources.moc"
