/*
 * Checks the text line that birthAndSexLine makes from a stored date of birth and a sex code. One
 * table holds input that must give a line, the other holds dates that must raise PedigreeError.
 * Both values are optional, and a missing date is not the same as an unreadable one.
 */
#include "pedigree/pedigree_card_text.h"
#include "pedigree/pedigree_error.h"

#include <QTest>

// Makes the optional known to Qt's meta-type system, which QTest::addColumn and QFETCH need for a
// column of this type.
Q_DECLARE_METATYPE(std::optional<QString>)

class PedigreeCardTextTest : public QObject
{
    Q_OBJECT

private slots:
    void birthAndSexLine_data();
    void birthAndSexLine();
    void dateThatIsNoDateFails_data();
    void dateThatIsNoDateFails();
};

void PedigreeCardTextTest::birthAndSexLine_data()
{
    QTest::addColumn<std::optional<QString>>("dateOfBirth");
    QTest::addColumn<std::optional<QString>>("sex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored by the editor, male")
        << std::optional<QString>(QStringLiteral("2021-03-07T00:00:00.000"))
        << std::optional<QString>(QStringLiteral("m")) << QStringLiteral("03/07/2021 Male");
    // The time part may be absent, and the others show that it is ignored when present. The date
    // prints as month, day, year: 2021-12-04 becomes 12/04/2021.
    QTest::newRow("date alone, female")
        << std::optional<QString>(QStringLiteral("2021-12-04"))
        << std::optional<QString>(QStringLiteral("f")) << QStringLiteral("12/04/2021 Female");
    QTest::newRow("microseconds, unknown sex")
        << std::optional<QString>(QStringLiteral("2019-01-31T00:00:00.000123"))
        << std::optional<QString>(QStringLiteral("u")) << QStringLiteral("01/31/2019 Unknown");
    // A date never recorded prints as Unknown instead of failing.
    QTest::newRow("no date") << std::optional<QString>()
                             << std::optional<QString>(QStringLiteral("m"))
                             << QStringLiteral("Unknown Male");
    // Codes are case-sensitive, so "M" is not male and falls back to Unknown. The date, a real
    // leap day, still prints.
    QTest::newRow("a code the editor never writes")
        << std::optional<QString>(QStringLiteral("2020-02-29T00:00:00.000"))
        << std::optional<QString>(QStringLiteral("M")) << "02/29/2020 Unknown";
}

void PedigreeCardTextTest::birthAndSexLine()
{
    QFETCH(std::optional<QString>, dateOfBirth);
    QFETCH(std::optional<QString>, sex);
    QFETCH(QString, expected);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    QCOMPARE(::birthAndSexLine(dateOfBirth, sex), expected);
}

void PedigreeCardTextTest::dateThatIsNoDateFails_data()
{
    QTest::addColumn<QString>("dateOfBirth");
    QTest::newRow("words") << "spring 2020";
    // Well formed, but February has no 30th day, so checking the pattern alone would not be
    // enough.
    QTest::newRow("impossible day") << "2021-02-30T00:00:00.000";
    // An empty string is a recorded value that is no date. It fails, unlike the empty optional
    // above.
    QTest::newRow("empty") << "";
}

void PedigreeCardTextTest::dateThatIsNoDateFails()
{
    QFETCH(QString, dateOfBirth);
    QVERIFY_THROWS_EXCEPTION(PedigreeError, ::birthAndSexLine(dateOfBirth, QStringLiteral("m")));
}

QTEST_GUILESS_MAIN(PedigreeCardTextTest)
#include "card_text_test.moc"
