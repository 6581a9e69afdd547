#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/sized.h"
#include "pedigree/pdf/text.h"

#include "pdf_probe.h"

#include <QTest>

using namespace pdf;

namespace {

constexpr double tolerance = 0.01;
// Helvetica's space, in thousandths of the font size.
constexpr double helveticaSpace = 278;

QByteArray render(const ElementPtr &content)
{
    Document document;
    document.addPage({{792, 612}, {32, 32, 32, 32}}, content);
    return document.toBytes();
}

// Groups the page's words into lines by their top edge, in reading order.
QList<QList<PdfProbe::Word>> linesOf(const PdfProbe &probe)
{
    QList<QList<PdfProbe::Word>> lines;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        if (lines.isEmpty() || std::abs(lines.last().first().box.top() - word.box.top()) > 1) {
            lines.append(QList<PdfProbe::Word>());
        }
        lines.last().append(word);
    }
    return lines;
}

} // namespace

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
    QTest::newRow("a word longer than the width")
        << "Registration: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ" << 60.0 << 7.0;
}

void PdfTextTest::wrapsGreedilyWithinTheWidth()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(double, size);
    const ElementPtr content =
        row({sized({width, 300}, pdf::text(text, {FontWeight::Normal, size, Qt::black}))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));

    const QList<QList<PdfProbe::Word>> lines = linesOf(probe);
    QVERIFY(lines.size() > 1);
    QStringList extracted;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QList<PdfProbe::Word> &line = lines[index];
        QVERIFY(std::abs(line.first().box.left() - 32) < tolerance);
        QVERIFY2(line.last().box.right() <= 32 + width + tolerance, qPrintable(line.last().text));
        if (index + 1 < lines.size()) {
            // The next line's first word would not have fitted after this line's last word.
            const PdfProbe::Word &next = lines[index + 1].first();
            const double space = helveticaSpace * size / 1000;
            QVERIFY2(line.last().box.right() + space + next.box.width() > 32 + width,
                     qPrintable(next.text));
        }
        for (const PdfProbe::Word &word : line) {
            extracted.append(word.text);
        }
    }
    QCOMPARE(extracted.join(QString()), QString(text).remove(u' '));
}

void PdfTextTest::linesFollowEachOtherAtTheLineHeight()
{
    const ElementPtr content = pdf::text("First\nSecond\n\nFourth", {FontWeight::Bold, 9});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const double first = probe.words("First").first().box.top();
    const double line = Text::lineHeight(9);
    QVERIFY(std::abs(probe.words("Second").first().box.top() - (first + line)) < tolerance);
    QVERIFY(std::abs(probe.words("Fourth").first().box.top() - (first + 3 * line)) < tolerance);
}

void PdfTextTest::noWrapKeepsOneLinePastTheWidth()
{
    const QString heading = QStringLiteral("Kestrel Valley Stormy Morning Glory of the North");
    const ElementPtr content =
        row({sized({60, 100}, pdf::text(heading, {FontWeight::Bold, 14}, TextWrap::NoWrap))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<QList<PdfProbe::Word>> lines = linesOf(probe);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().last().box.right() > 32 + 60);
    QCOMPARE(probe.text(), heading);
}

void PdfTextTest::measuredWidthIsTheDrawnWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontWeight>("weight");
    QTest::newRow("Helvetica") << "Bella" << FontWeight::Normal;
    QTest::newRow("Helvetica-Bold") << "Bella" << FontWeight::Bold;
    QTest::newRow("Windows Latin beyond ASCII") << "Œuvre€" << FontWeight::Normal;
    QTest::newRow("fallback font") << "Жучка" << FontWeight::Normal;
    QTest::newRow("fallback font, bold") << "Łucja" << FontWeight::Bold;
}

void PdfTextTest::measuredWidthIsTheDrawnWidth()
{
    // A marker placed a gap after the text lands where the reader sees the text end, plus the gap.
    QFETCH(QString, text);
    QFETCH(FontWeight, weight);
    const ElementPtr content = row(
        {pdf::text(text, {weight, 12}), gap(10), pdf::text("Marker", {FontWeight::Normal, 12})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<PdfProbe::Word> texts = probe.words(text);
    QCOMPARE(texts.size(), 1);
    QVERIFY(std::abs(probe.words("Marker").first().box.left() - texts.first().box.right() - 10) <
            tolerance);
}

void PdfTextTest::textBeyondTheLatinSetIsExtractedBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontWeight>("weight");
    QTest::newRow("Polish") << "Łucja z Ølstykke" << FontWeight::Bold;
    QTest::newRow("Czech") << "Ølstykke's Dvořák" << FontWeight::Normal;
    QTest::newRow("Cyrillic") << "Жучка" << FontWeight::Normal;
    QTest::newRow("Greek, wrapped")
        << "Αστέρι της Κρήτης και του Αιγαίου πελάγους" << FontWeight::Normal;
}

void PdfTextTest::textBeyondTheLatinSetIsExtractedBack()
{
    QFETCH(QString, text);
    QFETCH(FontWeight, weight);
    const FontWeight other = weight == FontWeight::Bold ? FontWeight::Normal : FontWeight::Bold;
    const ElementPtr content = row({sized({120, 200}, pdf::text(text, {weight, 9})), gap(20),
                                    sized({120, 200}, pdf::text("Жучка", {other, 9}))});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.text(), text + QStringLiteral(" Жучка"));
    QCOMPARE(probe.fonts().size(), 2);
    for (const PdfProbe::Font &font : probe.fonts()) {
        QVERIFY(font.embedded);
        QVERIFY2(font.name.contains("DejaVuSans"), qPrintable(font.name));
    }
}

void PdfTextTest::latinTextUsesOnlyTheStandardFonts()
{
    const ElementPtr content = column({pdf::text("Müller’s “Bête” – 5 €", {FontWeight::Normal, 9}),
                                       pdf::text("Bold", {FontWeight::Bold, 9})});
    const PdfProbe probe = PdfProbe::inspect(render(content));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.text(), QStringLiteral("Müller’s “Bête” – 5 € Bold"));
    QStringList names;
    for (const PdfProbe::Font &font : probe.fonts()) {
        QVERIFY(!font.embedded);
        names.append(font.name);
    }
    names.sort();
    QCOMPARE(names, QStringList({"Helvetica", "Helvetica-Bold"}));
}

QTEST_GUILESS_MAIN(PdfTextTest)
#include "text_test.moc"
