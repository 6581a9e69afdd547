/*
 * Checks where the layout elements put their content by rendering small documents to PDF and
 * reading the word positions back through PdfProbe. A test builds a tree of elements around marker
 * words, passes it through render and inspect, and compares a marker's left or top edge with a
 * number worked out by hand. Positions are in points from the page's top left corner, so they
 * start with the margin, and tops add helveticaTopInLine because a word's box begins below the top
 * of its line. The border test has no words to find and looks at pixels instead.
 */
#include "pedigree/pdf/box.h"
#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/layers.h"
#include "pedigree/pdf/padding.h"
#include "pedigree/pdf/sized.h"
#include "pedigree/pdf/text.h"

#include "pdf_probe.h"

#include <QTest>

using namespace pdf;

namespace {

// In points. The expected values are exact sums, so this leaves room for rounding in the PDF and
// in the tool's output, not for a layout that is slightly off.
constexpr double tolerance = 0.01;
// With 10 points a marker's line is 11.5 high and its word box starts 1.125 below the line's top;
// the worked numbers in the tests depend on this size.
constexpr double markerSize = 10;
// Where poppler puts the top of a Helvetica word in a line: the glyphs (0.718 above the baseline,
// 0.207 below) are centred in a line 1.15 times the size.
constexpr double helveticaTopInLine = (1.15 - 0.925) / 2 * markerSize;

// The name should be a single word that occurs once on the page, because onlyWord looks up whole
// extracted words and gives an empty result for duplicates.
ElementPtr marker(const QString &name)
{
    return text(name, {FontWeight::Normal, markerSize, Qt::black});
}

// With the default page and margins the content gets 792 - 64 = 728 points of width and 612 - 64 =
// 548 of height, starting at (32, 32). The expected positions below are derived from these
// numbers, so changing a default shifts them.
QByteArray render(const ElementPtr &content, QSizeF page = {792, 612},
                  QMarginsF margins = {32, 32, 32, 32})
{
    Document document;
    document.addPage({page, margins}, content);
    return document.toBytes();
}

// A missing word and a repeated one both give a default Word, whose box lies at (0, 0) with no
// text. The position checks that follow then fail: a left edge of 32 is not matched by 0, and
// where the margins are 0 the top check still expects 1.125.
PdfProbe::Word onlyWord(const PdfProbe &probe, const QString &text)
{
    const QList<PdfProbe::Word> found = probe.words(text);
    return found.size() == 1 ? found.first() : PdfProbe::Word{};
}

// The difference is absolute and must stay strictly below the tolerance, so 32.009 matches 32 and
// 32.02 does not.
bool near(double actual, double expected)
{
    return std::abs(actual - expected) < tolerance;
}

} // namespace

// QTest runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once per row. The two names must
// be kept in step. The tests share no state; each renders its own document.
class PdfLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void pageHasItsSizeAndContentStartsInsideTheMargins_data();
    void pageHasItsSizeAndContentStartsInsideTheMargins();
    void rowSharesWidthByWeightAfterFixedItemsAndGaps_data();
    void rowSharesWidthByWeightAfterFixedItemsAndGaps();
    void evenSpacingSplitsFreeHeightAroundEveryItem();
    void evenSpacingCentresASingleItem();
    void packedColumnStacksItemsWithGaps();
    void crossAlignmentPlacesItemsAcrossARow_data();
    void crossAlignmentPlacesItemsAcrossARow();
    void paddingAndLayerAlignmentOffsetContent();
    void overflowingContentStaysOnOnePage();
    void overlongItemIsCutSoTheOthersKeepTheirLength_data();
    void overlongItemIsCutSoTheOthersKeepTheirLength();
    void boxBorderIsOnePointWideWithRoundOrSquareCorners();
};

void PdfLayoutTest::pageHasItsSizeAndContentStartsInsideTheMargins_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("letter landscape") << QSizeF(792, 612) << QMarginsF(32, 32, 32, 32);
    // QMarginsF takes left, top, right, bottom, so the word is expected at left 10 and top 50 +
    // 1.125. Four different values reveal sides that have been swapped, which equal margins would
    // hide.
    QTest::newRow("letter portrait, uneven margins")
        << QSizeF(612, 792) << QMarginsF(10, 50, 20, 5);
    // Without margins the word starts at the page's very edge: left 0, top 1.125.
    QTest::newRow("small") << QSizeF(200, 100) << QMarginsF(0, 0, 0, 0);
}

void PdfLayoutTest::pageHasItsSizeAndContentStartsInsideTheMargins()
{
    QFETCH(QSizeF, page);
    QFETCH(QMarginsF, margins);
    const PdfProbe probe =
        PdfProbe::inspect(render(marker(QStringLiteral("Corner")), page, margins));
    // QVERIFY2 leaves the test function when it fails. Because inspect reports an error when it
    // finds no page, an empty error also means that pages().first() below has something to return.
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    QCOMPARE(probe.pages().first().size, page);
    const PdfProbe::Word corner = onlyWord(probe, QStringLiteral("Corner"));
    QVERIFY(near(corner.box.left(), margins.left()));
    QVERIFY(near(corner.box.top(), margins.top() + helveticaTopInLine));
}

void PdfLayoutTest::rowSharesWidthByWeightAfterFixedItemsAndGaps_data()
{
    // Each item is a weight (a flexible item), 0 for a fixed item 50 points wide, or a negative
    // number for a gap of that many points. Expected: the left edge of each non-gap item.
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QList<double>>("expectedLefts");
    // The gaps take 12 of the 728 points, leaving 716, or 179 for each of the four equal weights.
    // The second item starts at 32 + 179 + 4 = 215, and the next ones 183 further on each time.
    QTest::newRow("four equal columns, three 4-point gaps")
        << QList<int>{2, -4, 2, -4, 2, -4, 2} << QList<double>{32, 215, 398, 581};
    // 728 points over a total weight of 4 make 182 per unit, so the second item starts one unit
    // in.
    QTest::newRow("weights 1 and 3") << QList<int>{1, 3} << QList<double>{32, 32 + 182};
    // The fixed 50 and the gap of 10 come off first. The remaining 668 points are split into 334
    // for each flexible item.
    QTest::newRow("fixed item first, then the rest")
        << QList<int>{0, -10, 1, 1} << QList<double>{32, 92, 92 + 334};
    // Nothing here is flexible, so the free width stays at the right end: 32 + 50 = 82, then 82 +
    // 50 + 3 = 135.
    QTest::newRow("fixed items only, packed")
        << QList<int>{0, 0, -3, 0} << QList<double>{32, 82, 135};
}

void PdfLayoutTest::rowSharesWidthByWeightAfterFixedItemsAndGaps()
{
    QFETCH(QList<int>, items);
    QFETCH(QList<double>, expectedLefts);
    std::vector<FlexItem> row_items;
    QStringList names;
    for (int item : items) {
        // Gaps draw nothing, so they get no name and no expected position. Skipping them here
        // keeps names and expectedLefts parallel.
        if (item < 0) {
            row_items.push_back(gap(-item));
            continue;
        }
        // Numbered by the names given so far, not by the position in items: {2, -4, 2} yields
        // Item0 and Item1.
        const QString name = QStringLiteral("Item%1").arg(names.size());
        names.append(name);
        row_items.push_back(item == 0 ? FlexItem(sized({50, 20}, marker(name)))
                                      : flexible(item, marker(name)));
    }
    const PdfProbe probe = PdfProbe::inspect(render(row(std::move(row_items))));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Must come before the loop, which uses one index for both lists. It also catches a data row
    // whose expectations don't match its items.
    QCOMPARE(names.size(), expectedLefts.size());
    for (qsizetype index = 0; index < names.size(); ++index) {
        const double left = onlyWord(probe, names[index]).box.left();
        QVERIFY2(near(left, expectedLefts[index]),
                 qPrintable(QStringLiteral("%1 at %2").arg(names[index]).arg(left)));
    }
}

void PdfLayoutTest::evenSpacingSplitsFreeHeightAroundEveryItem()
{
    // 548 high, items 40 + 8 + 60: the free 440 points make four spaces of 110.
    const ElementPtr content = column({sized({50, 40}, marker(QStringLiteral("First"))), gap(8),
                                       sized({50, 60}, marker(QStringLiteral("Second")))},
                                      CrossAlignment::Start, MainSpacing::Even);
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Three items, the gap among them, have a space before, between and after them, which makes
    // four. The first one puts this item's top at 142.
    QVERIFY(
        near(onlyWord(probe, QStringLiteral("First")).box.top(), 32 + 110 + helveticaTopInLine));
    // The gap is an item of its own with free space on both sides, so First and Second are 110 + 8
    // + 110 apart and not 110 + 8. The box of Second starts at 410.
    QVERIFY(near(onlyWord(probe, QStringLiteral("Second")).box.top(),
                 32 + 110 + 40 + 110 + 8 + 110 + helveticaTopInLine));
}

void PdfLayoutTest::evenSpacingCentresASingleItem()
{
    // One item leaves two equal spaces: (548 - 48) / 2 = 250 above it and 250 below.
    const ElementPtr content = column({sized({50, 48}, marker(QStringLiteral("Middle")))},
                                      CrossAlignment::Start, MainSpacing::Even);
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QVERIFY(
        near(onlyWord(probe, QStringLiteral("Middle")).box.top(), 32 + 250 + helveticaTopInLine));
}

void PdfLayoutTest::packedColumnStacksItemsWithGaps()
{
    // Uses the default alignment and spacing. The items keep their own heights and follow one
    // another from the top, and the gap adds its 4 points and nothing more.
    const ElementPtr content =
        column({marker(QStringLiteral("Top")), gap(4), marker(QStringLiteral("Below"))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QVERIFY(near(onlyWord(probe, QStringLiteral("Top")).box.top(), 32 + helveticaTopInLine));
    // 32 + 11.5 + 4 = 47.5 is the top of the second line, and its word box starts 1.125 lower.
    QVERIFY(near(onlyWord(probe, QStringLiteral("Below")).box.top(),
                 32 + Text::lineHeight(markerSize) + 4 + helveticaTopInLine));
}

void PdfLayoutTest::crossAlignmentPlacesItemsAcrossARow_data()
{
    QTest::addColumn<CrossAlignment>("alignment");
    QTest::addColumn<double>("expectedTop");
    // The marker's line is 11.5 high beside an item of 40, which leaves 28.5 points to distribute:
    // none above it for Start (32), half for Center (46.25), the whole for End (60.5).
    const double line = Text::lineHeight(markerSize);
    QTest::newRow("start") << CrossAlignment::Start << 32.0;
    QTest::newRow("center") << CrossAlignment::Center << 32 + (40 - line) / 2;
    QTest::newRow("end") << CrossAlignment::End << 32 + 40 - line;
}

void PdfLayoutTest::crossAlignmentPlacesItemsAcrossARow()
{
    QFETCH(CrossAlignment, alignment);
    QFETCH(double, expectedTop);
    // Inside a column the row is as high as its tallest item, the empty 40 by 40 one, and the
    // expected tops count on that height. As the page's own content the row could be given the
    // full 548 instead.
    const ElementPtr content =
        column({row({sized({40, 40}), marker(QStringLiteral("Beside"))}, alignment)});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const PdfProbe::Word beside = onlyWord(probe, QStringLiteral("Beside"));
    // 32 + 40: the alignment moves the marker vertically and must leave its horizontal place
    // alone.
    QVERIFY(near(beside.box.left(), 72));
    QVERIFY(near(beside.box.top(), expectedTop + helveticaTopInLine));
}

void PdfLayoutTest::paddingAndLayerAlignmentOffsetContent()
{
    // The pair after each layer's content tells how much of the free space goes to its left and
    // above it: {0, 0} keeps it in the top left corner, {1, 1} pushes it to the bottom right.
    const ElementPtr content = layers({
        {padding(QMarginsF(5, 7, 0, 0), marker(QStringLiteral("Padded"))), {0, 0}},
        {sized({100, 20}, marker(QStringLiteral("Corner"))), {1, 1}},
    });
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const PdfProbe::Word padded = onlyWord(probe, QStringLiteral("Padded"));
    QVERIFY(near(padded.box.left(), 32 + 5));
    QVERIFY(near(padded.box.top(), 32 + 7 + helveticaTopInLine));
    const PdfProbe::Word corner = onlyWord(probe, QStringLiteral("Corner"));
    // The 100 by 20 box ends at the margins, so it starts at (660, 560). The marker stands in the
    // top left corner of that box, which is why the box's size is subtracted and not the word's.
    QVERIFY(near(corner.box.left(), 792 - 32 - 100));
    QVERIFY(near(corner.box.top(), 612 - 32 - 20 + helveticaTopInLine));
}

void PdfLayoutTest::overflowingContentStaysOnOnePage()
{
    // A hundred lines of 11.5 points need 1150, about twice the 548 available.
    std::vector<FlexItem> lines;
    for (int index = 0; index < 100; ++index) {
        lines.push_back(marker(QStringLiteral("Line%1").arg(index)));
    }
    const PdfProbe probe = PdfProbe::inspect(render(column(std::move(lines))));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    // Words are matched whole, so Line0 is counted once however many other lines are drawn. The
    // test does not say how many of them are.
    QCOMPARE(probe.words(QStringLiteral("Line0")).size(), 1);
}

void PdfLayoutTest::overlongItemIsCutSoTheOthersKeepTheirLength_data()
{
    QTest::addColumn<int>("before"); // markers above the long text
    QTest::addColumn<int>("after");  // markers below it
    // The rows place the long text at the start, in the middle and at the end. The markers add up
    // to three in each, so the space left for the text stays the same 120 - 34.5 = 85.5.
    QTest::newRow("long text first") << 0 << 3;
    QTest::newRow("long text between") << 1 << 2;
    QTest::newRow("long text last") << 3 << 0;
}

void PdfLayoutTest::overlongItemIsCutSoTheOthersKeepTheirLength()
{
    // A column 120 high: three markers of one line each keep their 11.5, the long text gets the
    // rest, 85.5, which holds seven lines of 11.5; its seventh ends with an ellipsis.
    QFETCH(int, before);
    QFETCH(int, after);
    std::vector<FlexItem> items;
    for (int index = 0; index < before + after; ++index) {
        // The long text goes in just ahead of the marker with this index, so with before = 1 the
        // order is Marker0, text, Marker1, Marker2.
        if (index == before) {
            items.push_back(
                text(QStringLiteral("Stormy ").repeated(5000), {FontWeight::Normal, 10}));
        }
        items.push_back(marker(QStringLiteral("Marker%1").arg(index)));
    }
    // With no marker after the text, index never reaches before in the loop, so the text has not
    // been added yet and goes last.
    if (after == 0) {
        items.push_back(text(QStringLiteral("Stormy ").repeated(5000), {FontWeight::Normal, 10}));
    }
    const PdfProbe probe =
        PdfProbe::inspect(render(row({sized({100, 120}, column(std::move(items)))})));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    double lineTop = 32;
    for (int index = 0; index < before + after; ++index) {
        // The markers below move down by the seven drawn lines, 80.5 points, and not by the 85.5
        // the text was offered. With before = 0, Marker0 is expected at 32 + 80.5 + 1.125 =
        // 113.625.
        if (index == before) {
            lineTop += 7 * 11.5;
        }
        const PdfProbe::Word word = onlyWord(probe, QStringLiteral("Marker%1").arg(index));
        QVERIFY2(near(word.box.top(), lineTop + helveticaTopInLine), qPrintable(word.text));
        lineTop += 11.5;
    }
    QList<PdfProbe::Word> cut;
    // Goes through the words directly because the exact text in front of the ellipsis is not
    // fixed, so a lookup by text would not do.
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        if (word.text.endsWith(u'…')) {
            cut.append(word);
        }
    }
    QCOMPARE(cut.size(), 1);
    // The seventh line of the text has before + 6 lines above it. For before = 1 that is 32 + 80.5
    // + 1.125 = 113.625.
    QVERIFY(near(cut.first().box.top(), 32 + (before + 6) * 11.5 + helveticaTopInLine));
}

void PdfLayoutTest::boxBorderIsOnePointWideWithRoundOrSquareCorners()
{
    // At 72 dots per inch a point is a pixel: boxes at whole points have crisp 1-pixel borders.
    const QColor grey(0x9E, 0x9E, 0x9E);
    // The two boxes differ in the last value alone, the corner radius: 4 against 0. They cover 32
    // to 92 and 112 to 172 across, and 32 to 72 down.
    const ElementPtr content = row({
        sized({60, 40}, box({grey, 1, 4})),
        gap(20),
        sized({60, 40}, box({grey, 1, 0})),
    });
    const QImage page = PdfProbe::renderFirstPage(render(content), 72);
    QVERIFY(!page.isNull());
    const auto isGrey = [&](int x, int y) {
        const QColor pixel = page.pixelColor(x, y);
        // The grey is 158 in each channel, so a red from 147 to 169 passes. Equal red and blue
        // rule out a coloured pixel of similar brightness.
        return std::abs(pixel.red() - grey.red()) < 12 && pixel.red() == pixel.blue();
    };
    // Anti-aliasing of the curves may tint a neighbouring pixel faintly.
    const auto isWhite = [&](int x, int y) {
        // The limit lies between the border's 158 and pure white at 255, close enough to white
        // that a half-covered border pixel would fail.
        return page.pixelColor(x, y).red() > 230;
    };
    // The left edges of the boxes: 32, and 32 + 60 + 20 = 112.
    for (int left : {32, 112}) {
        QVERIFY(isGrey(left + 30, 32));      // top edge
        // A box 40 high from row 32 has its last pixel row at 71, hence 39 and not 40; the right
        // edge uses 59 for the same reason.
        QVERIFY(isGrey(left + 30, 32 + 39)); // bottom edge
        QVERIFY(isGrey(left, 32 + 20));      // left edge
        QVERIFY(isGrey(left + 59, 32 + 20)); // right edge
        QVERIFY(isWhite(left + 30, 33));     // one pixel inside
        QVERIFY(isWhite(left + 30, 31));     // one pixel outside
    }
    // The corner pixel's centre is about 4.95 points from the centre of a curve with radius 4, so
    // it lies outside the border.
    QVERIFY(isWhite(32, 32)); // rounded corner
    QVERIFY(isGrey(112, 32)); // square corner
}

// Runs the tests with a QCoreApplication, without a display; QImage works without one too. The moc
// file is included after it because a Q_OBJECT class defined in a .cpp needs its generated code in
// the same translation unit.
QTEST_GUILESS_MAIN(PdfLayoutTest)
#include "layout_test.moc"
