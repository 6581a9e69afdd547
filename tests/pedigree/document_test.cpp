/*
 * Renders small pedigrees with PedigreeDocument::render, reads the PDF back through PdfProbe and
 * compares words, fonts and images with a layout worked out here in points, measured from the top
 * left of the page. A test builds PedigreeData from the row helpers, alters it where needed and
 * hands it to inspect. Since a word's left edge gives away its column, wordsAt can tell the
 * heading, the subject's card and the ancestors' cards apart even when they share a text. Vertical
 * positions are derived from line heights and card heights, then turned into glyph tops by
 * helveticaTop. The failure tests call render directly and check the message of the exception it
 * throws.
 */
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/text.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"

#include "pdf_probe.h"
#include "pedigree_fixture.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Slack in points for comparing positions. It is far below the smallest difference the tests must
// notice, such as the 4 against 8 between two cards.
constexpr double tolerance = 0.05;
constexpr double margin = 32;
// The page height less both margins: 612 - 2 * 32 = 548. The heading is not subtracted, because
// the cards are centred in the full height and the heading stands in the free space above the
// subject's card.
constexpr double contentHeight = 548;
// Left edge of each chart column, and of the text inside its cards (padding 8, photo 40, gap 8).
constexpr double columnLefts[] = {32, 215, 398, 581};
constexpr double cardTextInset = 8 + 40 + 8;
// Comes to 115. The card width of 179 fits the column edges: the last column ends at 581 + 179 =
// 760, which is 792 less the margin, and neighbouring columns are 215 - 32 - 179 = 4 apart.
constexpr double cardTextWidth = 179 - 2 * 8 - 40 - 8;
// A card whose text is shorter than its photo: padding, photo, padding.
constexpr double plainCardHeight = 8 + 40 + 8;

// How far below the top of its line poppler puts the top of a Helvetica word: the glyphs, 0.925
// of the size high, are centred in the line.
double helveticaTop(double lineTop, double size)
{
    // The leading is shared equally above and below the glyphs, so half of what the line height
    // leaves over lies above the word. Callers pass the top of the line, not the baseline.
    return lineTop + (pdf::Text::lineHeight(size) - 0.925 * size) / 2;
}

// Uses render's default font source. The test that needs another one calls render itself.
PdfProbe inspect(const PedigreeData &data, const QString &heading)
{
    return PdfProbe::inspect(PedigreeDocument::render(data, heading));
}

// The words with this text whose left edge is at left, top to bottom.
QList<PdfProbe::Word> wordsAt(const PdfProbe &probe, const QString &text, double left)
{
    // Matches the text exactly and the left edge within the tolerance. A word further along a line
    // is therefore not found, even when it is on the right card.
    QList<PdfProbe::Word> found;
    for (const PdfProbe::Word &word : probe.words(text)) {
        if (std::abs(word.box.left() - left) < tolerance) {
            found.append(word);
        }
    }
    // Callers rely on this order: distances subtracts neighbours, and first() is taken as the
    // topmost card.
    std::sort(found.begin(), found.end(), [](const auto &upper, const auto &lower) {
        return upper.box.top() < lower.box.top();
    });
    return found;
}

QList<double> distances(const QList<PdfProbe::Word> &words)
{
    // Gives one value fewer than there are words, and nothing for an empty list or a single word.
    QList<double> steps;
    for (qsizetype index = 1; index < words.size(); ++index) {
        steps.append(words[index].box.top() - words[index - 1].box.top());
    }
    return steps;
}

bool near(const QList<double> &actual, const QList<double> &expected)
{
    // The sizes must be compared first: std::equal is given no end for the second list and would
    // read past it if that were shorter.
    return actual.size() == expected.size() &&
           std::equal(actual.begin(), actual.end(), expected.begin(),
                      [](double a, double b) { return std::abs(a - b) < tolerance; });
}

QString describe(const QList<double> &values)
{
    // Only used for failure messages, so that a mismatch shows the measured steps to two decimals.
    QStringList texts;
    for (double value : values) {
        texts.append(QString::number(value, 'f', 2));
    }
    return texts.join(u", ");
}

// A system without any font beyond the standard ones.
class NoFonts final : public pdf::FontSource
{
public:
    // An empty list for each character and weight means there is never a font file to embed, which
    // leaves the renderer with the standard fonts.
    QList<pdf::FontFile> fontsFor(char32_t, pdf::FontWeight) override { return {}; }
};

PedigreeData lonelyAnimal()
{
    // No birth date or photo is set here, so the date the tests look for on this animal's card is
    // the one pedigreeRow fills in. The empty second member means no fields, and the nullopt means
    // no breeder record.
    return {{pedigreeRow({.id = 1, .name = QStringLiteral("Bella"), .sex = QStringLiteral("f")})},
            {},
            std::nullopt};
}

// The subject, its sire with both parents recorded, and no dam.
PedigreeData sireSideOnly()
{
    // Tests replace single animals by index, so the order matters: rows[0] is the subject, rows[1]
    // the sire, rows[2] and rows[3] the sire's parents. An animal's depth is its generation, with
    // 2 for parents and 3 for grandparents, while the ids in sireId and damId make the links.
    return {
        {pedigreeRow(
             {.id = 1, .name = QStringLiteral("Bella"), .sex = QStringLiteral("f"), .sireId = 2}),
         pedigreeRow(
             {.id = 2, .name = QStringLiteral("Ranger"), .sireId = 3, .damId = 4, .depth = 2}),
         pedigreeRow({.id = 3, .name = QStringLiteral("Oakley"), .depth = 3}),
         pedigreeRow(
             {.id = 4, .name = QStringLiteral("Willow"), .sex = QStringLiteral("f"), .depth = 3})},
        {},
        std::nullopt};
}

} // namespace

// Lets the optional travel through a QTest data column. The macro specialises a template in the
// global namespace, so it has to stand outside the anonymous one and before the column's first
// use.
Q_DECLARE_METATYPE(std::optional<BreederSettings>)

class PedigreeDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its functions among the private slots. It runs initTestCase before the tests,
    // and calls a slot ending in _data to fill the table for the test with the same name.
    void initTestCase();
    void documentIsOneLetterLandscapePage_data();
    void documentIsOneLetterLandscapePage();
    void headingStacksItsLinesWithTheirGaps_data();
    void headingStacksItsLinesWithTheirGaps();
    void subjectCardIsCentredInTheFirstColumn();
    void animalWithoutParentsHasFourteenEmptyCards();
    void missingSideBecomesFourEvenlySpacedEmptyCards();
    void longFieldValueWrapsInsideTheCard();
    void onlyFieldsMarkedForThePedigreeArePrinted();
    void namesPrintAsTypedWhereverTheyStand_data();
    void namesPrintAsTypedWhereverTheyStand();
    void missingFallbackFontLeavesTheDocumentComplete();
    void longNamesAreCutWithAnEllipsis();
    void ancestorInTwoPlacesShowsTwiceWithItsPhotoEmbeddedOnce();
    void missingPhotoFileLeavesTheSquareEmpty();
    void corruptPhotoFailsNamingTheFile();
    void unreadableStoredValuesFailRendering_data();
    void unreadableStoredValuesFailRendering();

private:
    // Shared by the photo tests and removed with its contents when the test object is destroyed.
    // Each test uses its own file name, and gone.jpg must never be created by any of them.
    QTemporaryDir _folder;
};

void PedigreeDocumentTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them works with a folder
    // that could not be created.
    QVERIFY(_folder.isValid());
}

void PedigreeDocumentTest::documentIsOneLetterLandscapePage_data()
{
    QTest::addColumn<PedigreeData>("data");
    QTest::newRow("no parents") << lonelyAnimal();
    // Thirty field lines on each of four animals. In the grandparents' column two such cards
    // compete for the same height, and the page count must still stay at one.
    PedigreeData crowded = sireSideOnly();
    for (qint64 id = 1; id <= 4; ++id) {
        for (int field = 0; field < 30; ++field) {
            crowded.fieldRows.append(
                fieldRow(id, QStringLiteral("Field %1").arg(field), QStringLiteral("value")));
        }
    }
    QTest::newRow("far more field lines than fit") << crowded;
}

void PedigreeDocumentTest::documentIsOneLetterLandscapePage()
{
    QFETCH(PedigreeData, data);
    const PdfProbe probe = inspect(data, QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    // US Letter is 612 by 792 points, so landscape puts the longer side across.
    QCOMPARE(probe.pages().first().size, QSizeF(792, 612));
}

void PedigreeDocumentTest::headingStacksItsLinesWithTheirGaps_data()
{
    // Each expected line: its first word, its size and the gap above it.
    QTest::addColumn<std::optional<BreederSettings>>("settings");
    // The three lists run in parallel with one entry per heading line, blank lines included, and
    // must have equal lengths because the test indexes them together.
    QTest::addColumn<QStringList>("firstWords");
    QTest::addColumn<QList<double>>("sizes");
    QTest::addColumn<QList<double>>("gaps");

    QTest::newRow("no breeder record")
        << std::optional<BreederSettings>() << QStringList{QStringLiteral("Heading")}
        << QList<double>{14} << QList<double>{0};
    QTest::newRow("breeder name only")
        << std::optional(breederSettings(QStringLiteral("Kennels"), std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt))
        << QStringList{QStringLiteral("Heading"), QStringLiteral("Kennels")} << QList<double>{14, 9}
        << QList<double>{0, 4};
    // The printed order differs from the order of the arguments: address, phone, e-mail, website.
    // The 2 above the address and the 2 above the phone separate two groups, and lines within the
    // contact group follow without a gap.
    QTest::newRow("every detail")
        << std::optional(breederSettings(QStringLiteral("Kennels"),
                                         QStringLiteral("anna@example.com"),
                                         QStringLiteral("555-0100"), QStringLiteral("Orchard Lane"),
                                         QStringLiteral("kennels.example")))
        << QStringList{QStringLiteral("Heading"),          QStringLiteral("Kennels"),
                       QStringLiteral("Orchard"),          QStringLiteral("555-0100"),
                       QStringLiteral("anna@example.com"), QStringLiteral("kennels.example")}
        << QList<double>{14, 9, 8, 8, 8, 8} << QList<double>{0, 4, 2, 2, 0, 0};
    // An empty phone still takes a line, while an empty address takes neither a line nor a gap. If
    // the address were kept too, there would be two blank lines and a second gap of 2 before the
    // contacts.
    QTest::newRow("empty address, empty phone")
        << std::optional(breederSettings(QStringLiteral("Kennels"),
                                         QStringLiteral("anna@example.com"), QStringLiteral(""),
                                         QStringLiteral(""), std::nullopt))
        << QStringList{QStringLiteral("Heading"), QStringLiteral("Kennels"), QStringLiteral(""),
                       QStringLiteral("anna@example.com")}
        << QList<double>{14, 9, 8, 8} << QList<double>{0, 4, 2, 0};
    // The gap of 2 belongs to the contact group as a whole, so it stands above the website when
    // that is the group's only line.
    QTest::newRow("website only") << std::optional(breederSettings(
                                         QStringLiteral("Kennels"), std::nullopt, std::nullopt,
                                         std::nullopt, QStringLiteral("kennels.example")))
                                  << QStringList{QStringLiteral("Heading"),
                                                 QStringLiteral("Kennels"),
                                                 QStringLiteral("kennels.example")}
                                  << QList<double>{14, 9, 8} << QList<double>{0, 4, 2};
}

void PedigreeDocumentTest::headingStacksItsLinesWithTheirGaps()
{
    QFETCH(std::optional<BreederSettings>, settings);
    QFETCH(QStringList, firstWords);
    QFETCH(QList<double>, sizes);
    QFETCH(QList<double>, gaps);
    PedigreeData data = lonelyAnimal();
    data.settings = settings;
    // The heading is the editor's name, which may differ from the stored one on the card.
    const PdfProbe probe = inspect(data, QStringLiteral("Heading Text"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));

    // Collects the words that start at the page margin, which are the first words of the heading
    // lines. Card text begins 56 further right, and "Text" from the heading stands later in its
    // line, so neither gets in.
    QList<PdfProbe::Word> heading;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        if (std::abs(word.box.left() - margin) < tolerance) {
            heading.append(word);
        }
    }
    QStringList expectedWords = firstWords;
    expectedWords.removeAll(QString()); // an empty line shows no word, but takes its height
    // Must come before the loop, which indexes heading without a bounds check. A failed QCOMPARE
    // leaves the test function.
    QCOMPARE(heading.size(), expectedWords.size());
    double lineTop = margin;
    // line counts expected lines and word counts words found. They drift apart at a blank line,
    // which moves lineTop down but has no word to compare. With a breeder name, for example, the
    // second line starts at 32 + lineHeight(14) + 4.
    for (qsizetype line = 0, word = 0; line < firstWords.size(); ++line) {
        lineTop += gaps[line];
        if (!firstWords[line].isEmpty()) {
            QCOMPARE(heading[word].text, firstWords[line]);
            QVERIFY2(std::abs(heading[word].box.top() - helveticaTop(lineTop, sizes[line])) <
                         tolerance,
                     qPrintable(heading[word].text));
            ++word;
        }
        lineTop += pdf::Text::lineHeight(sizes[line]);
    }
    // The card keeps the stored name although the heading was given another.
    QCOMPARE(wordsAt(probe, QStringLiteral("Bella"), columnLefts[0] + cardTextInset).size(), 1);
}

void PedigreeDocumentTest::subjectCardIsCentredInTheFirstColumn()
{
    const PdfProbe probe = inspect(lonelyAnimal(), QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<PdfProbe::Word> name =
        wordsAt(probe, QStringLiteral("Bella"), columnLefts[0] + cardTextInset);
    QCOMPARE(name.size(), 1);
    // Name (9) and birth line (8) centred beside the photo in a card centred in the column.
    const double cardTop = margin + (contentHeight - plainCardHeight) / 2;
    // With the numbers filled in, the card starts at 32 + (548 - 56) / 2 = 278 and its 40 high
    // content area at 286. The two lines are centred in that area, which holds only while together
    // they are no taller than the photo.
    const double textHeight = pdf::Text::lineHeight(9) + pdf::Text::lineHeight(8);
    const double textTop = cardTop + 8 + (40 - textHeight) / 2;
    QVERIFY2(std::abs(name.first().box.top() - helveticaTop(textTop, 9)) < tolerance,
             qPrintable(QString::number(name.first().box.top())));
    QCOMPARE(wordsAt(probe, QStringLiteral("03/07/2021"), columnLefts[0] + cardTextInset).size(),
             1);
    // The stored "f" is printed as a word.
    QCOMPARE(probe.words(QStringLiteral("Female")).size(), 1);
}

void PedigreeDocumentTest::animalWithoutParentsHasFourteenEmptyCards()
{
    const PdfProbe probe = inspect(lonelyAnimal(), QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Two parents, four grandparents and eight great-grandparents. The subject always has a card
    // of its own.
    QCOMPARE(probe.words(QStringLiteral("Unknown")).size(), 14);
    QCOMPARE(wordsAt(probe, QStringLiteral("Unknown"), columnLefts[1] + cardTextInset).size(), 2);
    QCOMPARE(wordsAt(probe, QStringLiteral("Unknown"), columnLefts[2] + cardTextInset).size(), 4);
    const QList<PdfProbe::Word> greatGrandparents =
        wordsAt(probe, QStringLiteral("Unknown"), columnLefts[3] + cardTextInset);
    QCOMPARE(greatGrandparents.size(), 8);
    // Each side is four cards 4 apart; the free height is split into four equal spaces.
    const double space = (contentHeight - 2 * (4 * plainCardHeight + 3 * 4) - 8) / 4;
    // The free height is 548 - 2 * 236 - 8 = 68, so each space is 17. Cards within a side are 56 +
    // 4 = 60 apart, and the step from the fourth to the fifth card is 56 + 17 + 8 + 17 = 98.
    const double next = plainCardHeight + 4;
    const QList<double> expected{next, next, next, plainCardHeight + space + 8 + space,
                                 next, next, next};
    QVERIFY2(near(distances(greatGrandparents), expected),
             qPrintable(describe(distances(greatGrandparents))));
    // An empty card holds three lines, one at size 10 and two at size 8, centred beside the photo
    // square. "Unknown" is the first of them, so its line starts where the whole block does.
    const double emptyTextTop =
        8 + (40 - pdf::Text::lineHeight(10) - 2 * pdf::Text::lineHeight(8)) / 2;
    // Steps between cards would not show a column that is shifted as a whole, so the first card is
    // also checked against the page.
    QVERIFY(std::abs(greatGrandparents.first().box.top() -
                     helveticaTop(margin + space + emptyTextTop, 10)) < tolerance);
}

void PedigreeDocumentTest::missingSideBecomesFourEvenlySpacedEmptyCards()
{
    const PdfProbe probe = inspect(sireSideOnly(), QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));

    // Grandparents: SS and SD are cards, DS and DD empty.
    QCOMPARE(wordsAt(probe, QStringLiteral("Oakley"), columnLefts[2] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Willow"), columnLefts[2] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Unknown"), columnLefts[2] + cardTextInset).size(), 2);

    // Great-grandparents: the sire side as two empty pairs (8 inside a pair, 4 between pairs),
    // the dam side as four empty cards 4 apart.
    const QList<PdfProbe::Word> cards =
        wordsAt(probe, QStringLiteral("Unknown"), columnLefts[3] + cardTextInset);
    QCOMPARE(cards.size(), 8);
    // The sire side is 4 * 56 + 20 = 244 high and the dam side 4 * 56 + 12 = 236. That leaves 548
    // - 244 - 8 - 236 = 60, or 15 for each of the four spaces.
    const double sireGroup = 4 * plainCardHeight + 8 + 4 + 8;
    const double damGroup = 4 * plainCardHeight + 3 * 4;
    const double space = (contentHeight - sireGroup - 8 - damGroup) / 4;
    const double inPair = plainCardHeight + 8;
    const double betweenPairs = plainCardHeight + 4;
    // In numbers 64, 60, 64, then 56 + 2 * 15 + 8 = 94 across the middle, then three times 60.
    const QList<double> expected{
        inPair,       betweenPairs, inPair,      plainCardHeight + 2 * space + 8,
        betweenPairs, betweenPairs, betweenPairs};
    QVERIFY2(near(distances(cards), expected), qPrintable(describe(distances(cards))));
    const double emptyTextTop =
        8 + (40 - pdf::Text::lineHeight(10) - 2 * pdf::Text::lineHeight(8)) / 2;
    QVERIFY2(std::abs(cards.first().box.top() - helveticaTop(margin + space + emptyTextTop, 10)) <
                 tolerance,
             qPrintable(QString::number(cards.first().box.top())));
}

void PedigreeDocumentTest::longFieldValueWrapsInsideTheCard()
{
    PedigreeData data = lonelyAnimal();
    const QString value =
        QStringLiteral("Dark brindle with white markings on the chest and on all four paws");
    data.fieldRows = {fieldRow(1, QStringLiteral("Colour"), value)};
    const PdfProbe probe = inspect(data, QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));

    const double left = columnLefts[0] + cardTextInset;
    // The field's words are the subject card's only ones at size 7 (0.925 × 7 high).
    QList<PdfProbe::Word> fieldWords;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        // The height tells the field text from the other lines on the card: size 7 gives 6.475 and
        // size 8 gives 7.4, much further apart than the tolerance. A word running into the next
        // column is left out here and then shows up as missing in the joined text.
        if (word.box.left() >= left - tolerance && word.box.right() < columnLefts[1] &&
            std::abs(word.box.height() - 0.925 * 7) < tolerance) {
            fieldWords.append(word);
        }
    }
    QStringList texts;
    QSet<int> lineTops;
    for (const PdfProbe::Word &word : fieldWords) {
        texts.append(word.text);
        // Words on one line share a top, so the set's size is the number of lines. Rounding keeps
        // tiny differences from counting as extra lines.
        lineTops.insert(qRound(word.box.top()));
        // The limit is 32 + 56 + 115 = 203, the inner edge of the card's right padding, not the
        // card's border.
        QVERIFY2(word.box.right() <= left + cardTextWidth + tolerance, qPrintable(word.text));
    }
    // Proves that wrapping neither drops, repeats, reorders nor splits a word.
    QCOMPARE(texts.join(u' '), QStringLiteral("Colour: ") + value);
    QVERIFY2(lineTops.size() >= 3, qPrintable(QString::number(lineTops.size())));
}

void PedigreeDocumentTest::onlyFieldsMarkedForThePedigreeArePrinted()
{
    PedigreeData data = sireSideOnly();
    // The rows are deliberately out of animal order, so each field has to reach its card by id: 2
    // is the sire in the second column and 4 a grandparent in the third. The false on the second
    // row is what keeps that field off the page.
    data.fieldRows = {fieldRow(2, QStringLiteral("Hips"), QStringLiteral("A/A")),
                      fieldRow(1, QStringLiteral("Secret"), QStringLiteral("hidden"), false),
                      fieldRow(1, QStringLiteral("Colour"), QStringLiteral("Red")),
                      fieldRow(4, QStringLiteral("Eyes"), QStringLiteral("Clear"))};
    const PdfProbe probe = inspect(data, QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(wordsAt(probe, QStringLiteral("Colour:"), columnLefts[0] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Hips:"), columnLefts[1] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Eyes:"), columnLefts[2] + cardTextInset).size(), 1);
    QVERIFY(probe.words(QStringLiteral("Secret:")).isEmpty());
    QVERIFY(probe.words(QStringLiteral("hidden")).isEmpty());
}

void PedigreeDocumentTest::namesPrintAsTypedWhereverTheyStand_data()
{
    // QTest turns the plain literals below into QString as UTF-8, so this source must stay in that
    // encoding. No name contains a space, as the test looks each one up as a single word.
    QTest::addColumn<QString>("name");
    QTest::newRow("Polish") << "Łucja";
    QTest::newRow("Czech") << "Dvořák";
    QTest::newRow("Cyrillic") << "Жучка";
    QTest::newRow("Greek") << "Ζεύς";
    QTest::newRow("Japanese") << "佐藤";
    QTest::newRow("Korean") << "김민준";
    QTest::newRow("Latin and Cyrillic in one word") << "BellaЖучка";
}

void PedigreeDocumentTest::namesPrintAsTypedWhereverTheyStand()
{
    // The name as heading, on the subject's card, on a parent's card and in a field value.
    QFETCH(QString, name);
    PedigreeData data{
        {pedigreeRow({.id = 1, .name = name, .sex = QStringLiteral("f"), .damId = 2}),
         pedigreeRow({.id = 2, .name = name, .sex = QStringLiteral("f"), .depth = 2})},
        {fieldRow(1, QStringLiteral("Züchter"), name)},
        std::nullopt};
    const PdfProbe probe = inspect(data, name);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(wordsAt(probe, name, margin).size(), 1);
    QCOMPARE(wordsAt(probe, name, columnLefts[0] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, name, columnLefts[1] + cardTextInset).size(), 1);
    // The fourth is the field value, which follows its label and so has no column edge to be
    // looked up by. A name broken into pieces at a change of font would lower the count.
    QCOMPARE(probe.words(name).size(), 4);
    // Whatever the script, the card's lines stand where a Latin name's would.
    const PdfProbe latin = inspect(lonelyAnimal(), QStringLiteral("Bella"));
    const QList<PdfProbe::Word> dates =
        wordsAt(probe, QStringLiteral("03/07/2021"), columnLefts[0] + cardTextInset);
    QCOMPARE(dates.size(), 1);
    // This card has one more line than the Latin one, the field at size 7. Because the text is
    // centred, the extra line lifts everything above it by half its height, and a fallback font
    // with other metrics must not change that.
    QVERIFY(std::abs(dates.first().box.top() -
                     (wordsAt(latin, QStringLiteral("03/07/2021"), columnLefts[0] + cardTextInset)
                          .first()
                          .box.top() -
                      pdf::Text::lineHeight(7) / 2)) < tolerance);
}

void PedigreeDocumentTest::missingFallbackFontLeavesTheDocumentComplete()
{
    PedigreeData data = sireSideOnly();
    // Characters outside the standard fonts are placed inside a word on the subject's card and at
    // the start of a name on a grandparent's card.
    data.rows[0] = pedigreeRow(
        {.id = 1, .name = QStringLiteral("Bella Łucja"), .sex = QStringLiteral("f"), .sireId = 2});
    data.rows[2] = pedigreeRow({.id = 3, .name = QStringLiteral("佐藤 Oakley"), .depth = 3});
    const PdfProbe probe = PdfProbe::inspect(
        PedigreeDocument::render(data, QStringLiteral("Bella Łucja"), std::make_shared<NoFonts>()));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    // Every card is there, with every letter a standard font has.
    QCOMPARE(wordsAt(probe, QStringLiteral("Bella"), margin).size(), 1);
    // Once in the heading and once on the subject's card: the letter that has no font is left out
    // and the rest of the word stays.
    QCOMPARE(probe.words(QStringLiteral("ucja")).size(), 2);
    QVERIFY(!probe.text().contains(u'Ł') && !probe.text().contains(u'佐'));
    QCOMPARE(wordsAt(probe, QStringLiteral("Bella"), columnLefts[0] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Ranger"), columnLefts[1] + cardTextInset).size(), 1);
    // Looked up without a position, because it follows characters that are not printed and need
    // not start at the card's text edge.
    QCOMPARE(probe.words(QStringLiteral("Oakley")).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Willow"), columnLefts[2] + cardTextInset).size(), 1);
    // Of the 14 ancestor places, the sire and his two parents are filled, which leaves 11.
    QCOMPARE(probe.words(QStringLiteral("Unknown")).size(), 11);
    for (const PdfProbe::Font &font : probe.fonts()) {
        QVERIFY2(!font.embedded, qPrintable(font.name));
    }
}

void PedigreeDocumentTest::longNamesAreCutWithAnEllipsis()
{
    // A million characters: the heading keeps to one line across the page, the card to the
    // column's height; both end the name with an ellipsis.
    const QString name = QStringLiteral("Stormy ").repeated(150000);
    PedigreeData data = sireSideOnly();
    data.rows[1] = pedigreeRow({.id = 2, .name = name, .sireId = 3, .damId = 4, .depth = 2});
    const PdfProbe probe = inspect(data, name);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    QList<PdfProbe::Word> cuts;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        // 792 - 32 = 760 is the right margin. Checking each word on the page covers the heading as
        // well as the cards.
        QVERIFY2(word.box.right() <= 792 - margin + tolerance, qPrintable(word.text));
        if (word.text.endsWith(u'…')) {
            cuts.append(word);
        }
    }
    // One cut each for the heading and the sire's card. The checks below index the list, so the
    // count has to be settled first, and they expect the heading's word to come first.
    QCOMPARE(cuts.size(), 2);
    QVERIFY(std::abs(cuts[0].box.top() - helveticaTop(margin, 14)) < tolerance);
    // The sire's card lies in the second column, from 215 up to the third column at 398.
    QVERIFY(cuts[1].box.left() > columnLefts[1] && cuts[1].box.right() < columnLefts[2]);
    QVERIFY(cuts[1].box.bottom() < margin + contentHeight);
    // The rest of the page is as it would be.
    QCOMPARE(wordsAt(probe, QStringLiteral("Bella"), columnLefts[0] + cardTextInset).size(), 1);
    QCOMPARE(wordsAt(probe, QStringLiteral("Oakley"), columnLefts[2] + cardTextInset).size(), 1);
}

void PedigreeDocumentTest::ancestorInTwoPlacesShowsTwiceWithItsPhotoEmbeddedOnce()
{
    const QString photo = _folder.filePath(QStringLiteral("ranger.png"));
    QImage picture(QSize(300, 200), QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(photo));
    // The shared grandsire is sire to both parents and is listed once for each place, with the
    // same id and photo path. His field is given only once and still has to appear on both cards.
    PedigreeData data{
        {pedigreeRow({.id = 1, .name = QStringLiteral("Bella"), .sireId = 2, .damId = 3}),
         pedigreeRow({.id = 2, .name = QStringLiteral("Oakley"), .sireId = 4, .depth = 2}),
         pedigreeRow({.id = 3, .name = QStringLiteral("Willow"), .sireId = 4, .depth = 2}),
         pedigreeRow({.id = 4, .name = QStringLiteral("Ranger"), .photoPath = photo, .depth = 3}),
         pedigreeRow({.id = 4, .name = QStringLiteral("Ranger"), .photoPath = photo, .depth = 3})},
        {fieldRow(4, QStringLiteral("Hips"), QStringLiteral("A/A"))},
        std::nullopt};
    const PdfProbe probe = inspect(data, QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(wordsAt(probe, QStringLiteral("Ranger"), columnLefts[2] + cardTextInset).size(), 2);
    QCOMPARE(wordsAt(probe, QStringLiteral("Hips:"), columnLefts[2] + cardTextInset).size(), 2);
    // Two images are drawn but both refer to the same PDF object, so the picture's data is in the
    // file once.
    QCOMPARE(probe.images().size(), 2);
    QCOMPARE(probe.images().first().object, probe.images().last().object);
}

void PedigreeDocumentTest::missingPhotoFileLeavesTheSquareEmpty()
{
    PedigreeData data = lonelyAnimal();
    data.rows = {pedigreeRow({.id = 1,
                              .name = QStringLiteral("Bella"),
                              .photoPath = _folder.filePath(QStringLiteral("gone.jpg"))})};
    const PdfProbe probe = inspect(data, QStringLiteral("Bella"));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QVERIFY(probe.images().isEmpty());
    // The name in the heading and on the card: a missing file costs the photo and nothing else.
    QCOMPARE(probe.words(QStringLiteral("Bella")).size(), 2);
}

void PedigreeDocumentTest::corruptPhotoFailsNamingTheFile()
{
    const QString photo = _folder.filePath(QStringLiteral("corrupt.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The space after \xE0 ends the escape. A hex digit in its place would be read as part of it.
    file.write("\xFF\xD8\xFF\xE0 not really a JPEG");
    // Closing writes out the buffered bytes, so that render finds the full content on disk.
    file.close();
    PedigreeData data = sireSideOnly();
    data.rows[3] =
        pedigreeRow({.id = 4, .name = QStringLiteral("Willow"), .photoPath = photo, .depth = 3});
    try {
        PedigreeDocument::render(data, QStringLiteral("Bella"));
        // Reached only when render returns normally. An exception of another type is not caught
        // here and does not pass as the expected failure.
        QFAIL("a corrupt photo was rendered");
    } catch (const pdf::PdfError &error) {
        // The message must hold the full path, which tells the user which of several photos to
        // replace.
        QVERIFY2(error.message().contains(photo), qPrintable(error.message()));
    }
}

void PedigreeDocumentTest::unreadableStoredValuesFailRendering_data()
{
    QTest::addColumn<PedigreeData>("data");
    QTest::addColumn<QString>("expectedError");
    // The only row is an ancestor's, with depth 2, so there is no animal to start the chart from.
    QTest::newRow("no subject row")
        << PedigreeData{{pedigreeRow({.id = 2, .name = QStringLiteral("Ranger"), .depth = 2})},
                        {},
                        std::nullopt}
        << "The animal is not in the database";
    QTest::newRow("date of birth that is no date")
        << PedigreeData{{pedigreeRow({.id = 1,
                                      .name = QStringLiteral("Bella"),
                                      .dateOfBirth = QStringLiteral("last spring")})},
                        {},
                        std::nullopt}
        << "The date of birth \"last spring\" is not a valid date";
    // The text has the right shape for a date, but February has no 30th day, so checking the
    // format alone would accept it. It also shows that ancestors' dates are checked, not just the
    // subject's.
    QTest::newRow("ancestor's impossible date")
        << PedigreeData{{pedigreeRow({.id = 1, .name = QStringLiteral("Bella"), .damId = 2}),
                         pedigreeRow({.id = 2,
                                      .name = QStringLiteral("Willow"),
                                      .dateOfBirth = QStringLiteral("2021-02-30"),
                                      .depth = 2})},
                        {},
                        std::nullopt}
        << "The date of birth \"2021-02-30\" is not a valid date";
}

void PedigreeDocumentTest::unreadableStoredValuesFailRendering()
{
    QFETCH(PedigreeData, data);
    QFETCH(QString, expectedError);
    try {
        PedigreeDocument::render(data, QStringLiteral("Bella"));
        QFAIL("the document was rendered");
    } catch (const PedigreeError &error) {
        // Compares the whole message, so the wording and the quoted value are both fixed by this
        // table.
        QCOMPARE(error.message(), expectedError);
    }
}

// Runs without a GUI application, which QImage does not need. The moc output is included after the
// class because Q_OBJECT is used in a source file, and it needs the full class definition.
QTEST_GUILESS_MAIN(PedigreeDocumentTest)
#include "document_test.moc"
