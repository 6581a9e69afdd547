/*
 * Checks how text is wrapped, cut, measured and given its fonts, by rendering it to PDF and
 * reading words, boxes and font names back through PdfProbe. Expected widths and positions come
 * from Helvetica's metrics, from the line height, or from a second text in the same document that
 * serves as a reference. Two tests also count or sample pixels, because thickened glyphs and
 * replacement marks cannot be seen in the extracted words. Tests look at the probe's error first,
 * since the lookups after it take the first page or the first match without asking whether there
 * is one.
 */
#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/fonts.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/sized.h"
#include "pedigree/pdf/text.h"

#include "pdf_probe.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace pdf;

namespace {

// In points, for comparing positions and widths. It is far below the width of a space, so one
// space too many or too few is noticed even at the smallest size used here.
constexpr double tolerance = 0.01;
// Helvetica's space, in thousandths of the font size.
constexpr double helveticaSpace = 278;

// The content area starts at (32, 32) and is 728 by 548 points. The 32 in the expected positions
// below is this margin.
QByteArray render(const ElementPtr &content)
{
    Document document;
    document.addPage({{792, 612}, {32, 32, 32, 32}}, content);
    return document.toBytes();
}

// A system without any font beyond the standard ones.
class NoFonts final : public FontSource
{
public:
    // An empty list for whatever character is asked, so the text has no fallback to turn to and
    // must draw a replacement mark.
    QList<FontFile> fontsFor(char32_t, FontWeight) override { return {}; }
};

// Groups the page's words into lines by their top edge, in reading order.
QList<QList<PdfProbe::Word>> linesOf(const PdfProbe &probe)
{
    QList<QList<PdfProbe::Word>> lines;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        // A word more than a point above or below the first word of the current line opens a new
        // line. The threshold absorbs rounding and is far smaller than the line heights used here,
        // the least being 7 * 1.15 = 8.05 points. It relies on the words coming line by line, and
        // on the page existing.
        if (lines.isEmpty() || std::abs(lines.last().first().box.top() - word.box.top()) > 1) {
            lines.append(QList<PdfProbe::Word>());
        }
        lines.last().append(word);
    }
    return lines;
}

} // namespace

// As QTest requires, each slot ending in _data supplies the rows for the slot named like it
// without the ending. The tests hold no members, so their order does not matter.
class PdfTextTest : public QObject
{
    Q_OBJECT

private slots:
    void wrapsGreedilyWithinTheWidth_data();
    void wrapsGreedilyWithinTheWidth();
    void linesFollowEachOtherAtTheLineHeight();
    void noWrapKeepsOneLinePastTheWidth();
    void measuredWidthIsTheDrawnWidth_data();
    void measuredWidthIsTheDrawnWidth();
    void textBeyondTheLatinSetIsExtractedBack_data();
    void textBeyondTheLatinSetIsExtractedBack();
    void onlyCharactersBeyondTheLatinSetLeaveHelvetica();
    void boldWithoutABoldFaceIsThickened();
    void accentsTypedApartAndInvisibleCharactersPrintAsIntended();
    void charactersNoFontHasPrintAsReplacementMarks_data();
    void charactersNoFontHasPrintAsReplacementMarks();
    void longTextIsCutToItsBoxWithAnEllipsis_data();
    void longTextIsCutToItsBoxWithAnEllipsis();
    void latinTextUsesOnlyTheStandardFonts();
};

void PdfTextTest::wrapsGreedilyWithinTheWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("size");
    QTest::newRow("words at 7 points")
        << "Coat: dark brindle with white markings on chest and paws" << 115.0 << 7.0;
    QTest::newRow("bold words at 9 points")
        << "Champion Kestrel Valley Stormy Morning Glory" << 80.0 << 9.0;
    // The second word cannot fit in 60 points at this size, so it has to be broken inside. The
    // joined text at the end of the test shows that the pieces add up again.
    QTest::newRow("a word longer than the width")
        << "Registration: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ" << 60.0 << 7.0;
}

void PdfTextTest::wrapsGreedilyWithinTheWidth()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(double, size);
    // The sized box sets the width to wrap at; its 300 points of height are ample for these texts,
    // so nothing is cut for lack of room.
    const ElementPtr content =
        row({sized({width, 300}, pdf::text(text, {FontWeight::Normal, size, Qt::black}))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));

    const QList<QList<PdfProbe::Word>> lines = linesOf(probe);
    // Without this a text that was never wrapped could pass, since the check on the next line's
    // first word would not run.
    QVERIFY(lines.size() > 1);
    QStringList extracted;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QList<PdfProbe::Word> &line = lines[index];
        QVERIFY(std::abs(line.first().box.left() - 32) < tolerance);
        QVERIFY2(line.last().box.right() <= 32 + width + tolerance, qPrintable(line.last().text));
        if (index + 1 < lines.size()) {
            // The next line's first word would not have fitted after this line's last word.
            const PdfProbe::Word &next = lines[index + 1].first();
            // For 7 points this is 278 * 7 / 1000 = 1.946.
            const double space = helveticaSpace * size / 1000;
            // With a width of 115 the limit is 147: if this line ends at 130, the next line must
            // start with a word wider than 15.054 points, or it could have stood here. This is
            // what makes the wrapping greedy and not merely narrow enough.
            QVERIFY2(line.last().box.right() + space + next.box.width() > 32 + width,
                     qPrintable(next.text));
        }
        for (const PdfProbe::Word &word : line) {
            extracted.append(word.text);
        }
    }
    // Spaces are left out on both sides because a wrapped line may lose the one at its end and a
    // broken word gains none. What remains must match exactly, so no character is lost, repeated
    // or moved.
    QCOMPARE(extracted.join(QString()), QString(text).remove(u' '));
}

void PdfTextTest::linesFollowEachOtherAtTheLineHeight()
{
    const ElementPtr content =
        pdf::text(QStringLiteral("First\nSecond\n\nFourth"), {FontWeight::Bold, 9});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const double first = probe.words(QStringLiteral("First")).first().box.top();
    // 9 * 1.15 = 10.35 points.
    const double line = Text::lineHeight(9);
    QVERIFY(std::abs(probe.words(QStringLiteral("Second")).first().box.top() - (first + line)) <
            tolerance);
    // The empty line between the two line breaks takes its full height, so Fourth stands three
    // lines below First, 31.05 points, and not two.
    QVERIFY(std::abs(probe.words(QStringLiteral("Fourth")).first().box.top() - (first + 3 * line)) <
            tolerance);
}

void PdfTextTest::noWrapKeepsOneLinePastTheWidth()
{
    const QString heading = QStringLiteral("Kestrel Valley Stormy Morning Glory of the North");
    // The box is 60 wide, far less than the heading needs at 14 points, so wrapping or cutting
    // would show.
    const ElementPtr content =
        row({sized({60, 100}, pdf::text(heading, {FontWeight::Bold, 14}, TextWrap::NoWrap))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<QList<PdfProbe::Word>> lines = linesOf(probe);
    QCOMPARE(lines.size(), 1);
    // The box ends at 92; the last word has to reach beyond it, while the next check makes sure
    // that the heading is still complete.
    QVERIFY(lines.first().last().box.right() > 32 + 60);
    QCOMPARE(probe.text(), heading);
}

void PdfTextTest::measuredWidthIsTheDrawnWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontWeight>("weight");
    QTest::newRow("Helvetica") << "Bella" << FontWeight::Normal;
    QTest::newRow("Helvetica-Bold") << "Bella" << FontWeight::Bold;
    // Œ and € are outside ASCII but part of Windows-1252, so the width must come from Helvetica's
    // own metrics for them.
    QTest::newRow("Windows Latin beyond ASCII") << "Œuvre€" << FontWeight::Normal;
    QTest::newRow("fallback font") << "Жучка" << FontWeight::Normal;
    // Here one word mixes two faces: the Ł comes from the fallback font and the other letters from
    // Helvetica-Bold, so the measured width is a sum over both.
    QTest::newRow("fallback font, bold") << "Łucja" << FontWeight::Bold;
}

void PdfTextTest::measuredWidthIsTheDrawnWidth()
{
    // A marker placed a gap after the text lands where the reader sees the text end, plus the gap.
    QFETCH(QString, text);
    QFETCH(FontWeight, weight);
    // The row places the marker by the width the library measured, while the probe reports the
    // width that was drawn. If the two disagree, the distance between the words is no longer 10.
    const ElementPtr content = row({pdf::text(text, {weight, 12}), gap(10),
                                    pdf::text(QStringLiteral("Marker"), {FontWeight::Normal, 12})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<PdfProbe::Word> texts = probe.words(text);
    // The text has to come back as a single word; otherwise its right edge would not be the end of
    // the text.
    QCOMPARE(texts.size(), 1);
    QVERIFY(std::abs(probe.words(QStringLiteral("Marker")).first().box.left() -
                     texts.first().box.right() - 10) < tolerance);
}

void PdfTextTest::textBeyondTheLatinSetIsExtractedBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontWeight>("weight");
    QTest::addColumn<bool>("eastAsian"); // drawn in a font other than DejaVu Sans
    QTest::newRow("Polish") << "Łucja z Ølstykke" << FontWeight::Bold << false;
    QTest::newRow("Czech") << "Ølstykke's Dvořák" << FontWeight::Normal << false;
    QTest::newRow("Cyrillic") << "Жучка" << FontWeight::Normal << false;
    QTest::newRow("Greek") << "Ζεύς" << FontWeight::Bold << false;
    // Longer than the 120 points the test allows, so it runs over several lines. The spaces
    // between the Greek words still come from Helvetica.
    QTest::newRow("Greek, wrapped")
        << "Αστέρι της Κρήτης και του Αιγαίου πελάγους" << FontWeight::Normal << false;
    QTest::newRow("Latin and Cyrillic words") << "Bella Жучка von Ост" << FontWeight::Bold << false;
    // Looks like plain Latin, but the second letter is not, so the font has to change twice within
    // one word.
    QTest::newRow("Latin and Cyrillic in one word")
        << "Sаsha" /* Cyrillic а */ << FontWeight::Normal << false;
    QTest::newRow("Japanese") << "佐藤" << FontWeight::Normal << true;
    // Kanji, kana and Latin letters in one text: the Latin part and the spaces stay in
    // Helvetica-Bold, and the rest is expected to share one embedded font.
    QTest::newRow("Japanese, bold, with Latin") << "佐藤 Hana さくら" << FontWeight::Bold << true;
    QTest::newRow("Chinese") << "小龙" << FontWeight::Normal << true;
    QTest::newRow("Korean") << "김민준" << FontWeight::Normal << true;
}

void PdfTextTest::textBeyondTheLatinSetIsExtractedBack()
{
    QFETCH(QString, text);
    QFETCH(FontWeight, weight);
    QFETCH(bool, eastAsian);
    // The text may wrap at 120 points. That does not disturb the comparison below, because the
    // probe joins words from different lines with one space.
    const ElementPtr content = sized({120, 200}, pdf::text(text, {weight, 9}));
    const PdfProbe probe = PdfProbe::inspect(render(row({content})));
    // Poppler and qpdf read it without a word on standard error: the fonts' maps to Unicode hold.
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.text(), text);

    QStringList embedded;
    QStringList standard;
    for (const PdfProbe::Font &font : probe.fonts()) {
        (font.embedded ? embedded : standard).append(font.name);
    }
    // One fallback font must serve the whole text. Picking one per character could embed several
    // for a text that mixes scripts.
    QCOMPARE(embedded.size(), 1);
    // True when exactly one of the two holds: a DejaVu name for the European scripts, some other
    // name for the East Asian ones. Using contains also accepts the bold face.
    QVERIFY2(embedded.first().contains(QStringLiteral("DejaVuSans")) != eastAsian,
             qPrintable(embedded.first()));
    // The spaces and Latin letters stay in the standard font of the text's weight.
    const bool latin =
        text.contains(u' ') || text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    // The list must match exactly. "Жучка" has neither a space nor a Latin letter, so no standard
    // font may be listed; "Ζεύς" is the same; "Łucja z Ølstykke" in bold must list Helvetica-Bold
    // once and nothing else.
    QCOMPARE(standard,
             latin ? QStringList{weight == FontWeight::Bold ? QStringLiteral("Helvetica-Bold")
                                                            : QStringLiteral("Helvetica")}
                   : QStringList{});
}

void PdfTextTest::onlyCharactersBeyondTheLatinSetLeaveHelvetica()
{
    // "Łucja" is as wide as DejaVu's "Ł" and Helvetica's "ucja": only the one letter changed face.
    const ElementPtr content =
        column({pdf::text(QStringLiteral("Bella Łucja"), {FontWeight::Bold, 12}),
                pdf::text(QStringLiteral("Ł"), {FontWeight::Bold, 12}),
                pdf::text(QStringLiteral("ucja"), {FontWeight::Bold, 12})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Three lines come back as one string. It also shows that the change of font inside "Łucja"
    // does not split it into two words.
    QCOMPARE(probe.text(), QStringLiteral("Bella Łucja Ł ucja"));
    const double whole = probe.words(QStringLiteral("Łucja")).first().box.width();
    // The parts are drawn alone, so each has the width of its own face. If the whole word had
    // moved to the fallback font, its "ucja" would have that font's widths and the sum would
    // differ.
    const double parts = probe.words(QStringLiteral("Ł")).first().box.width() +
                         probe.words(QStringLiteral("ucja")).first().box.width();
    QVERIFY2(std::abs(whole - parts) < tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(whole).arg(parts)));
    // Helvetica-Bold's "ucja": 611 + 556 + 278 + 556 thousandths of the size.
    QVERIFY(std::abs(probe.words(QStringLiteral("ucja")).first().box.width() - 2001 * 12 / 1000.0) <
            tolerance);
}

void PdfTextTest::boldWithoutABoldFaceIsThickened()
{
    // The installed Japanese font has no bold face: bold text is the normal glyphs, outlined.
    const ElementPtr content = column({pdf::text(QStringLiteral("佐藤"), {FontWeight::Normal, 40}),
                                       pdf::text(QStringLiteral("佐藤"), {FontWeight::Bold, 40})});
    // The same bytes go to both the probe and the renderer, so the word boxes from one can be used
    // to find the glyphs in the other.
    const QByteArray pdf = render(content);
    const PdfProbe probe = PdfProbe::inspect(pdf);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Normal and bold text share the one font; a second entry would mean that a bold face was
    // found or that the font was embedded twice.
    QCOMPARE(probe.fonts().size(), 1);
    // At 72 dots per inch a point is a pixel, so the boxes serve as pixel coordinates without
    // scaling.
    const QImage page = PdfProbe::renderFirstPage(pdf, 72);
    const QList<PdfProbe::Word> words = probe.words(QStringLiteral("佐藤"));
    QCOMPARE(words.size(), 2);
    QList<int> ink;
    for (const PdfProbe::Word &word : words) {
        int dark = 0;
        // Rounds outwards to whole pixels, so that glyph parts at the edge of the box are counted.
        // QRect's right and bottom are the last pixels inside, hence the loops run up to and
        // including them.
        const QRect box = word.box.toAlignedRect();
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        ink.append(dark);
    }
    // The column draws the bold text second, so ink[1] is the bold one. It must have over 15
    // percent more dark pixels: 1000 in the normal word call for more than 1150.
    QVERIFY2(ink[1] > ink[0] * 1.15,
             qPrintable(QStringLiteral("%1 against %2").arg(ink[1]).arg(ink[0])));
    // The outline adds ink but must not change the advance widths, or bold text would end
    // elsewhere than where it was measured to end.
    QCOMPARE(words[1].box.width(), words[0].box.width());
}

void PdfTextTest::accentsTypedApartAndInvisibleCharactersPrintAsIntended()
{
    // Letters followed by combining accents (as macOS stores names), a soft hyphen and a
    // zero-width space: the accented letters, and nothing where the invisible ones stand.
    const QString typed = QStringLiteral("Mu\u0308ller Dvor\u030Ca\u0301k Bar\u00ADbara\u200B");
    // The plain "Barbara" at the end is the reference for the one with invisible characters in it,
    // and the marker shows where the typed text was measured to end.
    const ElementPtr content =
        row({pdf::text(typed, {FontWeight::Normal, 12}), gap(10),
             pdf::text(QStringLiteral("Marker"), {FontWeight::Normal, 12}), gap(10),
             pdf::text(QStringLiteral("Barbara"), {FontWeight::Normal, 12})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.text(), QStringLiteral("Müller Dvořák Barbara Marker Barbara"));
    const QList<PdfProbe::Word> barbara = probe.words(QStringLiteral("Barbara"));
    // Two exact matches mean that the soft hyphen neither remained in the extracted word nor split
    // it.
    QCOMPARE(barbara.size(), 2);
    // An invisible character that was given a width or a visible glyph would make the first word
    // wider than the plain one.
    QVERIFY(std::abs(barbara[0].box.width() - barbara[1].box.width()) < tolerance);
    // The text ends with the zero-width space. If that were measured as wider than nothing, the
    // marker would stand more than 10 points away.
    QVERIFY(std::abs(probe.words(QStringLiteral("Marker")).first().box.left() -
                     barbara[0].box.right() - 10) < tolerance);
}

void PdfTextTest::charactersNoFontHasPrintAsReplacementMarks_data()
{
    // Each case: the words extracted, and between each word and the next, how many spaces and
    // how many marks (which come right after the first space).
    QTest::addColumn<bool>("fallbackFonts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("spacesAfter");
    QTest::addColumn<QList<int>>("marksAfter");
    // Between Bella and ucja stand one space and the mark for Ł. Between ucja and Rex stand a
    // space, two marks for 佐藤 and another space, hence 2 and 2.
    QTest::newRow("no fallback font installed")
        << false << QStringLiteral("Bella Łucja 佐藤 Rex")
        << QStringList{QStringLiteral("Bella"), QStringLiteral("ucja"), QStringLiteral("Rex")}
        << QList<int>{1, 2} << QList<int>{1, 2};
    // This character takes two UTF-16 units in a QString, and still one mark is expected:
    // characters are counted, not units.
    QTest::newRow("a character no installed font has")
        << true << QStringLiteral("Bella \U0001F415 Rex")
        << QStringList{QStringLiteral("Bella"), QStringLiteral("Rex")} << QList<int>{2}
        << QList<int>{1};
}

void PdfTextTest::charactersNoFontHasPrintAsReplacementMarks()
{
    QFETCH(bool, fallbackFonts);
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, spacesAfter);
    QFETCH(QList<int>, marksAfter);
    constexpr double size = 20;
    constexpr double dotsPerPoint = 2;
    // The two sources tell the cases apart: with NoFonts everything beyond the Latin set is
    // missing, while with the installed fonts just the characters that none of them covers are.
    Document document(fallbackFonts ? installedFonts() : std::make_shared<NoFonts>());
    document.addPage({{792, 612}, {32, 32, 32, 32}}, pdf::text(text, {FontWeight::Bold, size}));
    const QByteArray pdf = document.toBytes();
    const PdfProbe probe = PdfProbe::inspect(pdf);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // The marks must leave nothing in the extracted text, neither a character of their own nor an
    // extra word.
    QCOMPARE(probe.text(), words.join(u' '));
    // A mark must not bring a font into the document: whatever is listed has to be the text's own
    // Helvetica-Bold.
    for (const PdfProbe::Font &font : probe.fonts()) {
        QCOMPARE(font.name, QStringLiteral("Helvetica-Bold"));
    }

    // 144 dots per inch, two pixels to the point, so page points are multiplied by dotsPerPoint to
    // find a pixel.
    const QImage page = PdfProbe::renderFirstPage(pdf, int(72 * dotsPerPoint));
    QVERIFY(!page.isNull());
    // Dark within a pixel of the point, in page points.
    const auto dark = [&](double x, double y) {
        // Looks at the 3 by 3 pixels around the point, half a point each way, so a thin line is
        // found even when rounding or anti-aliasing puts it one pixel aside.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (qGray(page.pixel(qRound(x * dotsPerPoint) + dx,
                                     qRound(y * dotsPerPoint) + dy)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    // 278 * 20 / 1000 = 5.56 points.
    const double space = helveticaSpace * size / 1000;
    const double markWidth = Fonts::replacementWidth * size;
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        const QRectF before = probe.words(words[index]).first().box;
        const QRectF after = probe.words(words[index + 1]).first().box;
        const int marks = marksAfter[index];
        // The distance between two words must be made up of the spaces and marks and nothing else.
        // For ucja and Rex that is 2 * 5.56 plus two mark widths. Comparing it first matters
        // because the points sampled below are derived from the same widths.
        QVERIFY(std::abs(after.left() - before.right() - spacesAfter[index] * space -
                         marks * markWidth) < tolerance);
        // Each mark is a box as tall as a capital, standing on the baseline (Helvetica's
        // descent, 0.207 of the size, above the word's bottom), empty inside.
        const double baseline = before.bottom() - 0.207 * size;
        for (int mark = 0; mark < marks; ++mark) {
            // The box is inset by a tenth of the size, 2 points, on either side of the mark's
            // width, so neighbouring marks do not touch. The first one starts after the first
            // space.
            const double left = before.right() + space + mark * markWidth + 0.1 * size;
            const double right = left + markWidth - 0.2 * size;
            const double top = baseline - 0.7 * size;
            const double middle = (top + baseline) / 2;
            // The sides are sampled at half the height, and the top and bottom at half the width,
            // away from the corners where two lines meet.
            QVERIFY(dark(left, middle) && dark(right, middle));
            QVERIFY(dark((left + right) / 2, top) && dark((left + right) / 2, baseline));
            // The middle is 7 points from the top and the baseline, well beyond the reach of dark,
            // so a filled box fails here.
            QVERIFY(!dark((left + right) / 2, middle));
        }
    }
}

void PdfTextTest::longTextIsCutToItsBoxWithAnEllipsis_data()
{
    QTest::addColumn<TextWrap>("wrap");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // Seven characters 150000 times make 1,050,000. The size also shows up a layout whose cost
    // grows much faster than the text, as the test would then take very long.
    const QString words = QStringLiteral("Stormy ").repeated(150000);
    const QString word = QStringLiteral("x").repeated(1 << 20);
    QTest::newRow("a million characters of words, wrapped") << TextWrap::Wrap << words << 5;
    // No space to break at, so the lines have to be filled from within the word.
    QTest::newRow("a million characters in one word, wrapped") << TextWrap::Wrap << word << 5;
    // Cut does not wrap. The text has no line break, so one line remains, shortened to the box's
    // width.
    QTest::newRow("a million characters in one line, cut") << TextWrap::Cut << words << 1;
    // The line breaks still count with Cut, but 20 lines do not fit. "Line" is narrow enough for
    // the box, so here the ellipsis stands for the lines left out and not for a lack of width.
    QTest::newRow("lines past the height, cut")
        << TextWrap::Cut << QStringLiteral("Line\n").repeated(20) << 5;
}

void PdfTextTest::longTextIsCutToItsBoxWithAnEllipsis()
{
    QFETCH(TextWrap, wrap);
    QFETCH(QString, text);
    QFETCH(int, lines);
    // Five lines of 9 points (10.35 each) fit the 60 points of height.
    const ElementPtr content =
        row({sized({150, 60}, pdf::text(text, {FontWeight::Normal, 9}, wrap))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<QList<PdfProbe::Word>> found = linesOf(probe);
    // A sixth line would reach 6 * 10.35 = 62.1 points, past the 60 available. Fewer lines than
    // expected fail as well, so the text has to use the room it has.
    QCOMPARE(found.size(), lines);
    for (const QList<PdfProbe::Word> &line : found) {
        // The ellipsis counts too: it has to fit inside the box's right edge at 182, not be added
        // behind a line that is already full.
        QVERIFY2(line.last().box.right() <= 32 + 150 + tolerance, qPrintable(line.last().text));
    }
    // Checks the last word of the last line, so a text that merely stops without a sign of the cut
    // fails.
    QVERIFY2(found.last().last().text.endsWith(u'…'), qPrintable(found.last().last().text));
}

void PdfTextTest::latinTextUsesOnlyTheStandardFonts()
{
    // The umlaut, the circumflex, the curly quotes, the dash and the euro sign are outside ASCII
    // but within Windows-1252, so none of them may bring in a fallback font.
    const ElementPtr content =
        column({pdf::text(QStringLiteral("Müller’s “Bête” – 5 €"), {FontWeight::Normal, 9}),
                pdf::text(QStringLiteral("Bold"), {FontWeight::Bold, 9})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.text(), QStringLiteral("Müller’s “Bête” – 5 € Bold"));
    QStringList names;
    for (const PdfProbe::Font &font : probe.fonts()) {
        // The standard fonts are referred to by name and not stored in the document.
        QVERIFY(!font.embedded);
        names.append(font.name);
    }
    // Sorted because the order in which pdffonts lists them is no part of what is tested.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold")}));
}

// Needs no display, as the page pictures are plain QImage objects. The moc include supplies the
// meta-object code for the test class defined in this .cpp.
QTEST_GUILESS_MAIN(PdfTextTest)
#include "text_test.moc"
