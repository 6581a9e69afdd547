/*
 * Checks the sentence that countsText builds from four counts, where each noun must follow its own
 * number: singular for 1, plural for the rest, including 0.
 */
#include "backup/counts_text.h"

#include <QTest>

class TestCountsText : public QObject
{
    Q_OBJECT

private slots:
    void eachCountAgreesWithItsNoun_data();
    void eachCountAgreesWithItsNoun();
};

// Lets QTest carry the counts through a data column and back out with QFETCH.
Q_DECLARE_METATYPE(RegisterCounts)

void TestCountsText::eachCountAgreesWithItsNoun_data()
{
    QTest::addColumn<RegisterCounts>("counts");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty register")
        << RegisterCounts{} << "0 animals, 0 breeds, 0 custom fields, 0 custom field values";
    QTest::newRow("one of each") << RegisterCounts{1, 1, 1, 1}
                                 << "1 animal, 1 breed, 1 custom field, 1 custom field value";
    // Mixed rows such as 1 breed beside 40 custom fields show that one count does not decide
    // another's noun.
    QTest::newRow("several") << RegisterCounts{3, 2, 2, 5}
                             << "3 animals, 2 breeds, 2 custom fields, 5 custom field values";
    // The window and the command line show the same digits, whatever the language.
    QTest::newRow("large, digits alone")
        << RegisterCounts{12000, 1, 40, 1000}
        << "12000 animals, 1 breed, 40 custom fields, 1000 custom field values";
}

void TestCountsText::eachCountAgreesWithItsNoun()
{
    QFETCH(RegisterCounts, counts);
    QFETCH(QString, text);

    QCOMPARE(countsText(counts), text);
}

QTEST_GUILESS_MAIN(TestCountsText)
#include "tst_counts_text.moc"
