/*
 * Checks that choosing a language, looking up its texts and loading them through the delegate
 * agree on German, English, Spanish and French. Locales are matched by language, whatever their
 * territory. A list of preferences without a supported language falls back to English, while a
 * direct lookup or load of an unsupported locale must throw std::invalid_argument.
 */
#include "l10n/app_localizations.h"

#include <QTest>

class TestAppLocalizations : public QObject
{
    Q_OBJECT

private slots:
    void resolvesPreferredLanguage_data();
    void resolvesPreferredLanguage();
    void lookupMatchesLanguageCode_data();
    void lookupMatchesLanguageCode();
    void lookupRefusesUnsupportedLocaleByName();
    void delegateLoadsOnlySupportedLanguages_data();
    void delegateLoadsOnlySupportedLanguages();
};

void TestAppLocalizations::resolvesPreferredLanguage_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");

    QTest::newRow("German system")
        << QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")} << QStringLiteral("de");
    QTest::newRow("Japanese only falls back to English")
        << QStringList{QStringLiteral("ja-JP")} << QStringLiteral("en");
    // "ja" is passed over, "fr-CA" matches as French despite its territory, and "de" is not
    // reached: the order of preference decides.
    QTest::newRow("first supported wins")
        << QStringList{QStringLiteral("ja"), QStringLiteral("fr-CA"), QStringLiteral("de")}
        << QStringLiteral("fr");
    // The region here is a number, not a two-letter country, and must not keep the language from
    // matching.
    QTest::newRow("regional Spanish")
        << QStringList{QStringLiteral("es-419")} << QStringLiteral("es");
    QTest::newRow("no preference") << QStringList{} << "en";
}

void TestAppLocalizations::resolvesPreferredLanguage()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);

    const QLocale chosen = AppLocalizations::resolveLocale(preferred);

    // Compares the language code alone, so the test leaves open which territory the resolved
    // locale carries.
    QCOMPARE(QLocale::languageToCode(chosen.language()), expected);
}

void TestAppLocalizations::lookupMatchesLanguageCode_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    // The territories vary on purpose: the name expected back is the bare language code, "de" for
    // Austrian German.
    QTest::newRow("de") << QLocale(QLocale::German, QLocale::Austria) << "de";
    QTest::newRow("en") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "en";
    QTest::newRow("es") << QLocale(QLocale::Spanish, QLocale::Mexico) << "es";
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::Canada) << "fr";
}

void TestAppLocalizations::lookupMatchesLanguageCode()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);

    QCOMPARE(lookupAppLocalizations(locale)->localeName(), expected);
}

void TestAppLocalizations::lookupRefusesUnsupportedLocaleByName()
{
    try {
        lookupAppLocalizations(QLocale(QLocale::Japanese, QLocale::Japan));
        // Reached only when the lookup returns instead of throwing.
        QFAIL("a Japanese locale was accepted");
    } catch (const std::invalid_argument &error) {
        // The message must name the refused locale in QLocale's own form, language_TERRITORY. The
        // full message is also the failure text, so a mismatch shows what was said.
        QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("ja_JP")), error.what());
    }
}

void TestAppLocalizations::delegateLoadsOnlySupportedLanguages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");

    QTest::newRow("German") << "de_CH" << true;
    QTest::newRow("English") << "en" << true;
    QTest::newRow("Spanish") << "es_ES" << true;
    QTest::newRow("French") << "fr_BE" << true;
    QTest::newRow("Italian") << "it_IT" << false;
    QTest::newRow("Japanese") << "ja_JP" << false;
}

void TestAppLocalizations::delegateLoadsOnlySupportedLanguages()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    const AppLocalizationsDelegate delegate;
    const QLocale locale(name);

    QCOMPARE(delegate.isSupported(locale), supported);
    // Holds for supported and unsupported locales alike.
    QVERIFY(!delegate.shouldReload());
    // The first two letters of the row's name are the language: "de_CH" must load "de". A row with
    // a three-letter language code would break this shortcut. Unsupported locales must throw here,
    // not fall back to English.
    if (supported)
        QCOMPARE(delegate.load(locale)->localeName(), name.left(2));
    else
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, delegate.load(locale));
}

// Runs without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
