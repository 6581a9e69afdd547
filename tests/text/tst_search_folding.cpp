/*
 * Checks two ways of preparing text for a name search: foldForSearch, which reduces case, accents
 * and letter variants to a plain form, and NameSearch, which lower-cases what was typed and notes
 * whether it holds accents. Tests come in pairs of slots: the one ending in _data fills a table,
 * and Qt Test runs the other once per row. QFETCH finds a column by its name and type, so both
 * slots have to agree on them. String literals in the rows are read as UTF-8, so the source must
 * stay in that encoding.
 */
#include "text/search_folding.h"

#include <QTest>

class TestSearchFolding : public QObject
{
    Q_OBJECT

private slots:
    void foldsCaseAndAccents_data();
    void foldsCaseAndAccents();
    void typedAccentsAskForThemselves_data();
    void typedAccentsAskForThemselves();
};

void TestSearchFolding::foldsCaseAndAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("ASCII") << "Bella of Ashford 12"
                           << "bella of ashford 12";
    // Ł has no decomposition in Unicode, so taking accents off a decomposed string would leave it
    // as it is; it needs a rule of its own.
    QTest::newRow("stroke") << "Łucja"
                            << "lucja";
    QTest::newRow("diaeresis") << "ZOË"
                               << "zoe";
    QTest::newRow("caron and acute") << "Dvořák"
                                     << "dvorak";
    // The same name typed with its accents as letters of their own.
    QTest::newRow("decomposed") << QStringLiteral("Dvor\u030Ca\u0301k") << "dvorak";
    QTest::newRow("slashed o") << "Ørn Søren"
                               << "orn soren";
    QTest::newRow("d with stroke") << "Đorđe"
                                   << "dorde";
    // The folded text can be longer than the original: six letters become seven here, so positions
    // in one don't fit the other.
    QTest::newRow("sharp s") << "Straße"
                             << "strasse";
    QTest::newRow("capital sharp s") << "STRAẞE"
                                     << "strasse";
    QTest::newRow("ligatures") << "Æsa Œuvre"
                               << "aesa oeuvre";
    // The single character Ǆ opens into two letters, while Ħ is lower-cased but keeps its stroke.
    QTest::newRow("letters of Europe's languages") << "ŁĄĆĘŃÓŚŹŻ ąćęłńóśźż ÀÉÎÕÜÿ Ǆ Ħ"
                                                   << "lacenoszz acelnoszz aeiouy dz ħ";
    QTest::newRow("such letters beside a Greek one") << "Łucja Ζεύς"
                                                     << "lucja ζευς";
    // Unicode lower-cases İ to an i followed by a combining dot, which has to go as well.
    QTest::newRow("dotted capital I") << "İpek"
                                      << "ipek";
    QTest::newRow("Greek tonos") << "Ζεύς"
                                 << "ζευς";
    QTest::newRow("Cyrillic") << "Жучка Ёлка"
                              << "жучка елка";
    QTest::newRow("compatibility forms") << "ﬁdo Ｂｅｌｌａ"
                                         << "fido bella";
    // Japanese voicing marks make other letters: が is not か.
    QTest::newRow("Japanese kept") << "さくら がく"
                                   << "さくら がく";
    QTest::newRow("half-width katakana widened") << "ｻｸﾗ"
                                                 << "サクラ";
    // These characters take two QChars each, and a pair must not be split or changed.
    QTest::newRow("beyond 16 bits") << "𠮷野 😀"
                                    << "𠮷野 😀";
    QTest::newRow("empty") << ""
                           << "";
    // Nothing is escaped: wildcards and backslashes come out as they went in.
    QTest::newRow("path separators and wildcards") << "A/b\\c%_"
                                                   << "a/b\\c%_";
}

void TestSearchFolding::foldsCaseAndAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);

    QCOMPARE(foldForSearch(text), folded);
    // Folding what is folded changes nothing, so a folded name and a folded text compare alike.
    QCOMPARE(foldForSearch(folded), folded);
}

void TestSearchFolding::typedAccentsAskForThemselves_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withAccents");

    QTest::newRow("plain letters") << "ZoE"
                                   << "zoe" << false;
    // Case is folded here too, but the diaeresis stays in the text.
    QTest::newRow("an accent") << "ZOË"
                               << "zoë" << true;
    QTest::newRow("a stroke") << "Ł"
                              << "ł" << true;
    QTest::newRow("sharp s") << "ß"
                             << "ß" << true;
    QTest::newRow("Japanese") << "さくら"
                              << "さくら" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void TestSearchFolding::typedAccentsAskForThemselves()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, withAccents);

    const NameSearch search(typed);

    QCOMPARE(search.text, text);
    QCOMPARE(search.withAccents, withAccents);
}

QTEST_GUILESS_MAIN(TestSearchFolding)
#include "tst_search_folding.moc"
