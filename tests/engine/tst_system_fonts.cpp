// Fonts installed while the engine runs become available when the engine reloads them.
#include "kestrova/engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A font that Qt's development files ship outside every font folder of the system.
QString spareFontPath()
{
    return QLibraryInfo::path(QLibraryInfo::DataPath) +
           QStringLiteral("/doc/global/template/style/icomoon.ttf");
}

const QString spareFamily = QStringLiteral("icomoon");

} // namespace

class TestSystemFonts final : public QObject
{
    Q_OBJECT

public:
    explicit TestSystemFonts(QString userFontFolder) : _userFontFolder(std::move(userFontFolder)) {}

private slots:
    void installedFontAppearsAfterReload();

private:
    QString _userFontFolder;
};

void TestSystemFonts::installedFontAppearsAfterReload()
{
    if (!QFile::exists(spareFontPath())) {
        QSKIP("Qt's documentation font is not installed (package qt6-base-dev)");
    }
    const int applicationFont = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QVERIFY(applicationFont >= 0);
    QVERIFY(!QFontDatabase::families().contains(spareFamily));

    QVERIFY(QDir().mkpath(_userFontFolder));
    QVERIFY(QFile::copy(spareFontPath(), _userFontFolder + QStringLiteral("/icomoon.ttf")));
    const KvEngineProperties properties{"", "", "app.so", 0, nullptr};
    KvEngine *engine = KvEngineCreate(&properties);
    KvEngineReloadSystemFonts(engine);
    KvEngineDestroy(engine);

    QVERIFY(QFontDatabase::families().contains(spareFamily));
    // The fonts the application added itself stay.
    QVERIFY(!QFontDatabase::applicationFontFamilies(applicationFont).isEmpty());
}

int main(int argc, char **argv)
{
    // The user's font folder must be known to the font configuration before it starts.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    QApplication application(argc, argv);
    TestSystemFonts test(home.filePath(QStringLiteral("fonts")));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_fonts.moc"
