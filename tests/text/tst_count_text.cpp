/*
 * Checks countOf(), which puts a count in front of the wording that agrees with it: 1 takes the
 * first wording, 0 and 2 take the second. Without a locale the digits stand alone; with one they
 * are grouped in that locale's way. The rows carry the locale as an optional, and an empty one
 * selects the call without a locale.
 */
#include "text/count_text.h"

#include <QTest>

#include <optional>

class TestCountText : public QObject
{
    Q_OBJECT

private slots:
    void nounAgreesWithCount_data();
    void nounAgreesWithCount();
};

// Lets the optional locale be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(std::optional<QLocale>)

void TestCountText::nounAgreesWithCount_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("many");
    QTest::addColumn<std::optional<QLocale>>("locale");
    QTest::addColumn<QString>("expected");

    // These three are declared with the full optional type because a row's value must match its
    // column's type; a bare QLocale would not.
    const std::optional<QLocale> plain;
    const std::optional<QLocale> english = QLocale(QLocale::English, QLocale::UnitedStates);
    const std::optional<QLocale> german = QLocale(QLocale::German, QLocale::Germany);

    // The cast is needed for the same reason: a plain 0 is an int, not a qsizetype. String
    // literals are accepted as QString.
    QTest::newRow("none") << qsizetype(0) << "line"
                          << "lines" << plain << "0 lines";
    QTest::newRow("one") << qsizetype(1) << "line"
                         << "lines" << plain << "1 line";
    QTest::newRow("two") << qsizetype(2) << "line"
                         << "lines" << plain << "2 lines";
    QTest::newRow("thousand, digits alone") << qsizetype(1000) << "line"
                                            << "lines" << plain << "1000 lines";
    // The noun carries the verb that agrees with it.
    QTest::newRow("one with its verb") << qsizetype(1) << "line is"
                                       << "lines are" << plain << "1 line is";
    QTest::newRow("two with their verb") << qsizetype(2) << "line is"
                                         << "lines are" << plain << "2 lines are";
    QTest::newRow("irregular plural") << qsizetype(1) << "pedigree was"
                                      << "pedigrees were" << plain << "1 pedigree was";
    QTest::newRow("one, English locale") << qsizetype(1) << "animal"
                                         << "animals" << english << "1 animal";
    QTest::newRow("none, English locale") << qsizetype(0) << "animal"
                                          << "animals" << english << "0 animals";
    // The same count gives "1000" without a locale, a comma here and a point in German.
    QTest::newRow("thousand, English locale") << qsizetype(1000) << "animal"
                                              << "animals" << english << "1,000 animals";
    QTest::newRow("thousand, German locale") << qsizetype(1000) << "animal"
                                             << "animals" << german << "1.000 animals";
    // Seven digits need two separators, which shows that grouping goes on past the first thousand.
    QTest::newRow("million, German locale") << qsizetype(1234567) << "animal"
                                            << "animals" << german << "1.234.567 animals";
}

void TestCountText::nounAgreesWithCount()
{
    QFETCH(qsizetype, count);
    QFETCH(QString, one);
    QFETCH(QString, many);
    QFETCH(std::optional<QLocale>, locale);
    QFETCH(QString, expected);

    // The locale is dereferenced only in the branch where it holds a value, since reading an empty
    // optional is undefined.
    QCOMPARE(locale ? countOf(count, one, many, *locale) : countOf(count, one, many), expected);
}

// Text and locales need no window, so this test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCountText)
#include "tst_count_text.moc"
