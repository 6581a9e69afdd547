/*
 * Checks which language MyApp picks from a list of preferred ones and how far that choice reaches.
 * The default QLocale and the DatePickerDialog text follow the chosen language, while the
 * navigation labels and the window title stay English. Each data row builds its own MyApp over one
 * database helper, which initTestCase() has to create first.
 */
#include "main/my_app.h"

#include "database/database_helper.h"
#include "l10n/app_localizations.h"
#include "toolkit/navigation_bar.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestMyApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolkitTextsFollowTheSystemLanguageAndPageTextsStayEnglish_data();
    void toolkitTextsFollowTheSystemLanguageAndPageTextsStayEnglish();

private:
    // Declared before m_database so that it is destroyed after it: the helper goes first, then the
    // folder with its file is removed.
    QTemporaryDir m_databases;
    std::unique_ptr<DatabaseHelper> m_database;
};

void TestMyApp::initTestCase()
{
    QVERIFY(m_databases.isValid());
    m_database =
        std::make_unique<DatabaseHelper>(m_databases.filePath(QStringLiteral("pedigree.db")));
}

void TestMyApp::toolkitTextsFollowTheSystemLanguageAndPageTextsStayEnglish_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("januaryName");
    QTest::addColumn<bool>("pickerTranslated");

    QTest::newRow("German") << QStringList{QStringLiteral("de-DE")} << QStringLiteral("de")
                            << QStringLiteral("Januar") << true;
    // An unsupported entry is passed over, not taken as a reason to fall back: ja-JP is skipped
    // and fr-FR gives fr.
    QTest::newRow("French after an unsupported one")
        << QStringList{QStringLiteral("ja-JP"), QStringLiteral("fr-FR")} << QStringLiteral("fr")
        << QStringLiteral("janvier") << true;
    // With no supported entry left the app uses en, and the picker keeps its source text, hence
    // false.
    QTest::newRow("Japanese only") << QStringList{QStringLiteral("ja-JP")} << QStringLiteral("en")
                                   << QStringLiteral("January") << false;
}

void TestMyApp::toolkitTextsFollowTheSystemLanguageAndPageTextsStayEnglish()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);
    QFETCH(QString, januaryName);
    QFETCH(bool, pickerTranslated);

    MyApp app(*m_database, preferred);

    QCOMPARE(app.localizations().localeName(), language);
    // A default-constructed QLocale is the process-wide default, so this reads what is in force
    // once MyApp is built.
    QCOMPARE(QLocale().monthName(1), januaryName);
    const QString pickerTitle = QCoreApplication::translate("DatePickerDialog", "Select date");
    // translate() returns the source text when no installed translator knows it, so a different
    // text means that a translation is loaded.
    QCOMPARE(pickerTitle != QLatin1String("Select date"), pickerTranslated);
    auto *bar = app.findChild<NavigationBar *>(QStringLiteral("navigationBar"));
    QVERIFY(bar);
    QCOMPARE(bar->label(0), QStringLiteral("Animals"));
    QCOMPARE(bar->label(1), QStringLiteral("Breeds"));
    QCOMPARE(app.windowTitle(), QStringLiteral("Kestrova"));
}

QTEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
