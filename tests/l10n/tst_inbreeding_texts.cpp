/*
 * Checks the translated texts and the percentage format for each language. A table of member
 * pointers lets one loop apply the same checks to the texts it lists, whichever language is
 * current. The language comes from QLocale's default, which is shared by the whole process: each
 * test sets it before asking for texts or percentages, and cleanup() puts English back.
 */
#include "l10n/inbreeding_texts.h"

#include <QLocale>
#include <QTest>

namespace {

using Text = QString InbreedingTexts::*;

// Every text with the placeholders it must keep, so that no translation drops a name.
struct Entry
{
    // Shown as the failure message, since a member pointer cannot tell which text it stands for.
    const char *name;
    // Bound to no object: the test applies it to the texts of the current language with the .*
    // operator.
    Text text;
    // The number of placeholders, counted from %1: with 2, both %1 and %2 must occur; with 0,
    // neither may.
    int placeholders;
};

// The test sees only what is listed here, so a text added to InbreedingTexts needs an entry of its
// own to be checked.
const Entry entries[] = {
    {"trialMating", &InbreedingTexts::trialMating, 0},
    {"sireLabel", &InbreedingTexts::sireLabel, 0},
    {"damLabel", &InbreedingTexts::damLabel, 0},
    {"chooseParents", &InbreedingTexts::chooseParents, 0},
    {"litterCoi", &InbreedingTexts::litterCoi, 0},
    {"animalCoi", &InbreedingTexts::animalCoi, 0},
    {"allGenerations", &InbreedingTexts::allGenerations, 0},
    {"fiveGenerations", &InbreedingTexts::fiveGenerations, 0},
    {"completeness", &InbreedingTexts::completeness, 0},
    {"relationship", &InbreedingTexts::relationship, 0},
    {"commonAncestors", &InbreedingTexts::commonAncestors, 0},
    {"noCommonAncestors", &InbreedingTexts::noCommonAncestors, 0},
    {"ancestorsLimited", &InbreedingTexts::ancestorsLimited, 1},
    {"details", &InbreedingTexts::details, 0},
    {"close", &InbreedingTexts::close, 0},
    {"computing", &InbreedingTexts::computing, 0},
    {"printPedigree", &InbreedingTexts::printPedigree, 0},
    {"plannedLitterHeading", &InbreedingTexts::plannedLitterHeading, 2},
    {"plannedLitter", &InbreedingTexts::plannedLitter, 0},
    {"ownAncestor", &InbreedingTexts::ownAncestor, 1},
    {"pedigreeSavedTo", &InbreedingTexts::pedigreeSavedTo, 0},
    {"errorGeneratingPedigree", &InbreedingTexts::errorGeneratingPedigree, 0},
    {"errorComputing", &InbreedingTexts::errorComputing, 0},
    {"errorOpeningPedigree", &InbreedingTexts::errorOpeningPedigree, 0},
    {"errorLoadingAnimal", &InbreedingTexts::errorLoadingAnimal, 0},
    {"sortByCoi", &InbreedingTexts::sortByCoi, 0},
    {"coiInList", &InbreedingTexts::coiInList, 1},
};

} // namespace

class TestInbreedingTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, even a failed one, so a German row cannot colour the
    // next one.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English)); }

    void everyLanguageHasEveryText_data();
    void everyLanguageHasEveryText();
    void percentagesFollowTheLanguage_data();
    void percentagesFollowTheLanguage();
};

void TestInbreedingTexts::everyLanguageHasEveryText_data()
{
    // The title is compared word for word and so proves that the right language was picked; the
    // other texts are only checked for content and placeholders.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << QLocale(QLocale::English) << "Trial Mating";
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish) << "Cruce de prueba";
    QTest::newRow("French") << QLocale(QLocale::French) << "Accouplement test";
    QTest::newRow("German") << QLocale(QLocale::German) << "Probeverpaarung";
    // A language the application does not offer reads English.
    QTest::newRow("Italian") << QLocale(QLocale::Italian) << "Trial Mating";
}

void TestInbreedingTexts::everyLanguageHasEveryText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    // Must come before current(), which takes no locale and has only the default to go by.
    QLocale::setDefault(locale);
    const InbreedingTexts &texts = InbreedingTexts::current();
    QCOMPARE(texts.trialMating, title);
    for (const Entry &entry : entries) {
        const QString &text = texts.*entry.text;
        // Trimmed first, so a text of nothing but spaces counts as missing.
        QVERIFY2(!text.trimmed().isEmpty(), entry.name);
        // Tests both numbers for each entry. With one placeholder, %1 must be present and %2
        // absent, so a surplus placeholder fails as well as a dropped one. The bound 2 is the
        // highest count in the table and has to grow with it.
        for (int placeholder = 1; placeholder <= 2; ++placeholder) {
            const bool wanted = placeholder <= entry.placeholders;
            QVERIFY2(text.contains(u'%' + QString::number(placeholder)) == wanted, entry.name);
        }
    }
    // Messages are followed by the error's own words.
    for (const Text prefix : {&InbreedingTexts::errorGeneratingPedigree,
                              &InbreedingTexts::errorComputing, &InbreedingTexts::pedigreeSavedTo})
        QVERIFY((texts.*prefix).endsWith(u' '));
}

void TestInbreedingTexts::percentagesFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("shown");
    // A no-break space stands before the sign in every language, English included, so the number
    // and its sign stay on one line.
    const QString percent = QStringLiteral("\u00a0%");
    QTest::newRow("English quarter") << QLocale(QLocale::English) << 0.25 << "25.00" + percent;
    // 0.0078125 is 0.78125 percent, cut to two decimals as 0.78.
    QTest::newRow("English rounded") << QLocale(QLocale::English) << 0.0078125 << "0.78" + percent;
    QTest::newRow("English whole") << QLocale(QLocale::English) << 1.0 << "100.00" + percent;
    QTest::newRow("German") << QLocale(QLocale::German) << 0.125 << "12,50" + percent;
    QTest::newRow("French") << QLocale(QLocale::French) << 0.0625 << "6,25" + percent;
    // 0.59375 is exactly 59.375 percent, a tie between two results; 59,38 is expected, with a
    // decimal comma.
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish) << 0.59375 << "59,38" + percent;
    // Zero keeps its two decimals and does not become a blank or a dash.
    QTest::newRow("none") << QLocale(QLocale::English) << 0.0 << "0.00" + percent;
}

void TestInbreedingTexts::percentagesFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(double, fraction);
    QFETCH(QString, shown);
    QLocale::setDefault(locale);
    // percentText gets only the fraction, so the separator can follow only from the default locale
    // set above.
    QCOMPARE(percentText(fraction), shown);
}

QTEST_GUILESS_MAIN(TestInbreedingTexts)
#include "tst_inbreeding_texts.moc"
