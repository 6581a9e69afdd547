/*
 * Checks that the texts of the toolkit's widgets and of Qt's own controls follow the locale given
 * to ToolkitTranslations::install(), and that the date picker takes month and day names from the
 * default QLocale. Both settings hold for the whole process, so cleanup() returns them to English
 * after each case. The widgets are created after the language is set; a change of language under
 * existing widgets is not covered.
 */
#include "task_result.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/icon_button.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/title_bar.h"
#include "toolkit/toolkit_translations.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

class TestToolkitTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void toolkitTextsFollowTheChosenLanguage_data();
    void toolkitTextsFollowTheChosenLanguage();
    void qtStandardControlsAreTranslatedToo();
    void datePickerNamesMonthsInTheDefaultLocale();
};

void TestToolkitTranslations::cleanup()
{
    ToolkitTranslations::install(QLocale(QLocale::English));
    QLocale::setDefault(QLocale(QLocale::English));
}

void TestToolkitTranslations::toolkitTextsFollowTheChosenLanguage_data()
{
    QTest::addColumn<QString>("locale");
    // The expected return value of install(), not whether the texts differ from English.
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("required");

    QTest::newRow("German") << "de_DE" << true << QStringLiteral("Datum auswählen")
                            << QStringLiteral("Abbrechen") << QStringLiteral("Zurück")
                            << QStringLiteral("Name, Pflichtfeld");
    QTest::newRow("Spanish") << "es_ES" << true << QStringLiteral("Seleccionar fecha")
                             << QStringLiteral("Cancelar") << QStringLiteral("Atrás")
                             << QStringLiteral("Name, obligatorio");
    QTest::newRow("French") << "fr_FR" << true << QStringLiteral("Sélectionner une date")
                            << QStringLiteral("Annuler") << QStringLiteral("Retour")
                            << QStringLiteral("Name, obligatoire");
    // English counts as a language of the toolkit, so install() returns true, although the texts
    // equal those of the Japanese fallback below.
    QTest::newRow("English") << "en_US" << true << QStringLiteral("Select date")
                             << QStringLiteral("Cancel") << QStringLiteral("Back")
                             << QStringLiteral("Name, required");
    QTest::newRow("Japanese stays English")
        << "ja_JP" << false << QStringLiteral("Select date") << QStringLiteral("Cancel")
        << QStringLiteral("Back") << QStringLiteral("Name, required");
}

void TestToolkitTranslations::toolkitTextsFollowTheChosenLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QString, title);
    QFETCH(QString, cancel);
    QFETCH(QString, back);
    QFETCH(QString, required);

    QCOMPARE(ToolkitTranslations::install(QLocale(locale)), translated);

    auto window = std::make_unique<QWidget>();
    window->resize(800, 700);
    window->show();
    // The dialog's children exist as soon as pick() returns, so they can be read at once. No date
    // is chosen and the task stays pending; declared after window, picked is destroyed before it.
    TaskResult<std::optional<QDate>> picked(DatePickerDialog::pick(
        window.get(), QDate(2021, 3, 7), QDate(2000, 1, 1), QDate(2100, 1, 1)));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), title);
    bool cancelFound = false;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        // One exact match among all the buttons is enough, so the check does not depend on their
        // order or object names.
        cancelFound = cancelFound || button->text() == cancel;
    }
    QVERIFY(cancelFound);

    TitleBar bar(QStringLiteral("Animals"));
    QCOMPARE(bar.backButton()->toolTip(), back);
    // A title given by the caller is shown as it is, whatever the language.
    QCOMPARE(bar.title(), QStringLiteral("Animals"));

    // What a screen reader says of a required field.
    OutlinedTextField field(QStringLiteral("Name *"));
    // The star of the label becomes a translated word: "Name *" is announced as "Name,
    // Pflichtfeld" in German, while "Name" itself stays.
    QCOMPARE(field.editor()->accessibleName(), required);
}

void TestToolkitTranslations::qtStandardControlsAreTranslatedToo()
{
    // Taken before German is installed, as the baseline for both comparisons below.
    const QString english = QCoreApplication::translate("QLineEdit", "&Undo");
    ToolkitTranslations::install(QLocale(QLocale::German, QLocale::Germany));
    const QString german = QCoreApplication::translate("QLineEdit", "&Undo");
    // Qt's catalogues are installed apart from the toolkit's texts. An unchanged text means the
    // German one was not found, which is no failure of the toolkit.
    if (german == english) {
        QSKIP("Qt's own German translations are not installed on this system");
    }
    // A piece of "Rückgängig", chosen so that the place of the mnemonic ampersand does not matter.
    QVERIFY(german.contains(QStringLiteral("ckg")));

    ToolkitTranslations::install(QLocale(QLocale::English));
    // Qt asks its installed translators in turn, so a German one left behind would still answer
    // here.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), english);
}

void TestToolkitTranslations::datePickerNamesMonthsInTheDefaultLocale()
{
    // Only the default locale is changed, without install(), so the German names cannot come from
    // the toolkit's translations.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto window = std::make_unique<QWidget>();
    window->resize(800, 700);
    window->show();
    TaskResult<std::optional<QDate>> picked(DatePickerDialog::pick(
        window.get(), QDate(2021, 3, 7), QDate(2000, 1, 1), QDate(2100, 1, 1)));

    const QString headline =
        window->findChild<QLabel *>(QStringLiteral("datePickerHeadline"))->text();
    // 7 March 2021 was a Sunday, hence "So" for Sonntag beside "März".
    QVERIFY2(headline.contains(QStringLiteral("März")) && headline.contains(QStringLiteral("So")),
             qPrintable(headline));
}

QTEST_MAIN(TestToolkitTranslations)
#include "tst_toolkit_translations.moc"
