/*
 * Renders pedigrees to PDF and checks the result by reading it back, either as words with their
 * boxes through PdfProbe or as pixels of the rendered first page. The helpers at the top restate
 * the page geometry and build a numbered family tree, so a test can work out where an animal's
 * name must stand and look for it there. Data goes from fullTree through options and inspect to
 * wordsAt. The tests share one temporary folder for the pictures they write.
 */
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/text.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"

#include "pdf_probe.h"
#include "pedigree_fixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Slack in points for comparing edges, so small rounding differences do not fail a comparison.
constexpr double tolerance = 0.05;
// Layout figures in points, written out here rather than taken from the renderer. If its layout
// changes, these have to change too, or words are looked for at the wrong left edge.
constexpr double margin = 32;
constexpr double columnGap = 4;
// Where the text of a card starts inside its column, by generation.
constexpr double fullTextInset = 8 + 40 + 8;
constexpr double compactTextInset = 3;
constexpr double oneLineTextInset = 2;

// Landscape size in points; anything other than A4 is taken as Letter.
QSizeF pageSize(PaperSize paper)
{
    return paper == PaperSize::A4 ? QSizeF(842, 595) : QSizeF(792, 612);
}

// Shares the width between the margins equally among the subject's column and one column per
// generation of ancestors, after taking off the gaps. Letter with 3 generations has 4 columns of
// (792 - 64 - 12) / 4 = 179.
double columnWidth(PaperSize paper, int generations)
{
    const int columns = generations + 1;
    return (pageSize(paper).width() - 2 * margin - columnGap * (columns - 1)) / columns;
}

// Column 0 is the subject's and starts on the margin. On Letter with 3 generations, column 1
// starts at 32 + 179 + 4 = 215.
double columnLeft(PaperSize paper, int generations, int column)
{
    return margin + column * (columnWidth(paper, generations) + columnGap);
}

// Generations count from 0 for the subject. The inset depends on the card's own generation, not on
// how many generations the page shows.
double textInset(int generation)
{
    if (generation <= 3)
        return fullTextInset;
    return generation == 4 ? compactTextInset : oneLineTextInset;
}

// The first word of each animal's name: "N" and its id, so the farthest generations can be told
// apart however their names are cut.
QString tag(qint64 id)
{
    return QStringLiteral("N%1").arg(id);
}

// Every ancestor recorded `generations` back: animal i has sire 2i and dam 2i + 1, so within a
// generation the ids rise from the top of the page down. Each name is padded to nameLength.
PedigreeData fullTree(int generations, int fieldsEach, int nameLength)
{
    PedigreeData data;
    // A complete tree has 2^(generations + 1) - 1 animals, so 3 generations give ids 1 to 15.
    const qint64 last = (qint64(1) << (generations + 1)) - 1;
    for (qint64 id = 1; id <= last; ++id) {
        // The farthest generation gets parent ids of 0. With last = 15, animal 7 has parents 14
        // and 15, while animal 8 has none.
        const bool hasParents = 2 * id <= last;
        // Depth is 1 for the subject and grows by one per generation. Id 5 reaches 2 and 4 but not
        // 8, so its depth is 3.
        int depth = 1;
        while ((qint64(1) << depth) <= id)
            ++depth;
        // A nameLength of 0 keeps this short form, such as "N5 Stormy". Otherwise words are added
        // until the length is reached and left() cuts the rest: for N5 and 300, 9 + 42 * 7 = 303
        // characters become 300.
        QString name = tag(id) + QStringLiteral(" Stormy");
        while (name.size() < nameLength)
            name += QStringLiteral(" Stormy");
        data.rows.append(pedigreeRow({.id = id,
                                      .name = nameLength > 0 ? name.left(nameLength) : name,
                                      .sex = id % 2 ? "f" : "m",
                                      .sireId = hasParents ? 2 * id : 0,
                                      .damId = hasParents ? 2 * id + 1 : 0,
                                      .depth = depth}));
        // Field names repeat from animal to animal, so the number of "Field0:" words on a page is
        // the number of cards that print their first field.
        for (int field = 0; field < fieldsEach; ++field) {
            data.fieldRows.append(fieldRow(id, QStringLiteral("Field%1").arg(field),
                                           QStringLiteral("value %1 of %2").arg(field).arg(id)));
        }
    }
    return data;
}

PedigreeOptions options(PaperSize paper, int generations, const QString &logo = {})
{
    PedigreeOptions options;
    options.paper = paper;
    options.generations = generations;
    options.logoPath = logo;
    return options;
}

// "Bella" is not the name of any animal the tests build, so heading and card text can be told
// apart.
PdfProbe inspect(const PedigreeData &data, const PedigreeOptions &options)
{
    return PdfProbe::inspect(PedigreeDocument::render(data, "Bella", options));
}

// Matching the left edge ties a word to its column and card style, since the same text can stand
// elsewhere on the page. Sorting by top edge makes first() the highest match and last() the
// lowest.
QList<PdfProbe::Word> wordsAt(const PdfProbe &probe, const QString &text, double left)
{
    QList<PdfProbe::Word> found;
    for (const PdfProbe::Word &word : probe.words(text)) {
        if (std::abs(word.box.left() - left) < tolerance)
            found.append(word);
    }
    std::sort(found.begin(), found.end(), [](const auto &upper, const auto &lower) {
        return upper.box.top() < lower.box.top();
    });
    return found;
}

// The bounding box of the pixels that are clearly red.
QRect redArea(const QImage &page)
{
    // A default QRect is null, and uniting it with a pixel's rectangle gives that rectangle, so
    // the result stays empty when no pixel qualifies.
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor colour = page.pixelColor(x, y);
            // Thresholds rather than an exact match, because JPEG compression and blending at the
            // edges shift the colour.
            if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Lets these types travel through the data columns of QTest. The macro must stand outside any
// namespace and ahead of the addColumn and QFETCH calls that use the types.
Q_DECLARE_METATYPE(PaperSize)
Q_DECLARE_METATYPE(std::optional<double>)

class PedigreeGenerationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the other slots, then the tests in declaration order.
    // A slot ending in _data supplies the rows for which its namesake is run, once per row.
    void initTestCase();
    void everyGenerationHasItsColumn_data();
    void everyGenerationHasItsColumn();
    void defaultsAreTheThreeGenerationLetterPage();
    void missingAncestorsBecomeEmptyCardsInEveryColumn();
    void crowdedFiveGenerationsKeepToThePageAndToTheirCards_data();
    void crowdedFiveGenerationsKeepToThePageAndToTheirCards();
    void unsupportedGenerationCountIsRefused();
    void coiIsPrintedUnderTheNameWhenAsked_data();
    void coiIsPrintedUnderTheNameWhenAsked();
    void logoSitsBesideTheHeadingAtItsAspect_data();
    void logoSitsBesideTheHeadingAtItsAspect();
    void missingLogoFileLeavesTheLogoOut();
    void photoReplacedOnDiskPrintsAnew();
    void logoThatIsNoImageFailsNamingTheFile();

private:
    QString writeImage(const QString &name, QSize size, bool transparentHalf);

    // Shared by all tests of the class, so a test that needs a file to be absent must use a name
    // no other test writes. The folder is removed with the test object.
    QTemporaryDir m_folder;
};

void PedigreeGenerationsTest::initTestCase()
{
    // A failure here makes Qt Test skip the tests, several of which write into this folder.
    QVERIFY(m_folder.isValid());
}

// Saves a red picture in the format that the suffix of the name selects. The returned path is
// empty when saving failed, which the caller has to check.
QString PedigreeGenerationsTest::writeImage(const QString &name, QSize size, bool transparentHalf)
{
    // RGB888 has no alpha channel, so the transparent half needs ARGB32.
    QImage image(size, transparentHalf ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    image.fill(Qt::red);
    if (transparentHalf) {
        // Of 200 rows, 100 to 199 become transparent.
        for (int y = size.height() / 2; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, Qt::transparent);
        }
    }
    const QString path = m_folder.filePath(name);
    if (!image.save(path))
        return {};
    return path;
}

void PedigreeGenerationsTest::everyGenerationHasItsColumn_data()
{
    QTest::addColumn<PaperSize>("paper");
    QTest::addColumn<int>("generations");
    // Six rows: both papers with 3, 4 and 5 generations. The counts just outside that range are
    // tried in unsupportedGenerationCountIsRefused.
    for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
        for (int generations = 3; generations <= 5; ++generations) {
            QTest::addRow("%s, %d generations", paper == PaperSize::A4 ? "A4" : "Letter",
                          generations)
                << paper << generations;
        }
    }
}

void PedigreeGenerationsTest::everyGenerationHasItsColumn()
{
    QFETCH(PaperSize, paper);
    QFETCH(int, generations);
    const PdfProbe probe = inspect(fullTree(generations, 1, 0), options(paper, generations));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    QCOMPARE(probe.pages().first().size, pageSize(paper));

    for (int generation = 0; generation <= generations; ++generation) {
        // A name in the wrong column or with the wrong inset is not found at this edge and so
        // counts as missing.
        const double left = columnLeft(paper, generations, generation) + textInset(generation);
        double previousTop = 0;
        // The ids of a generation run from 2^generation up to, but not including, twice that:
        // generation 3 is 8 to 15.
        for (qint64 id = qint64(1) << generation; id < qint64(2) << generation; ++id) {
            const QList<PdfProbe::Word> names = wordsAt(probe, tag(id), left);
            QVERIFY2(names.size() == 1, qPrintable(tag(id)));
            // Top to bottom in document order, nothing smaller than 6 points.
            QVERIFY2(names.first().box.top() > previousTop, qPrintable(tag(id)));
            QVERIFY2(names.first().box.height() >= 0.9 * 6, qPrintable(tag(id)));
            previousTop = names.first().box.top();
        }
        // Every card's field line is printed, in full cards and compact ones alike, where the
        // column has room for them: 32 one-line cards have room for their names and dates only.
        if (generation <= 4)
            QCOMPARE(wordsAt(probe, "Field0:", left).size(), qsizetype(1) << generation);
    }
    // Compact cards carry the date without the sex.
    const qsizetype datedCards = (qsizetype(2) << generations) - 1;
    // Every card is dated: 15, 31 or 63 cards for 3, 4 or 5 generations. The text is AnimalRow's
    // default dateOfBirth, printed with the month first.
    QCOMPARE(probe.words("03/07/2021").size(), datedCards);
    // The sex stands on the cards of generations 0 to 3, which are 1 + 2 + 4 + 8 = 15 however many
    // generations are shown.
    QCOMPARE(probe.words("Male").size() + probe.words("Female").size(),
             std::min<qsizetype>(datedCards, 15));
}

// Leaving the options out must give the same words in the same places as passing a default
// PedigreeOptions, and that page must be Letter size.
void PedigreeGenerationsTest::defaultsAreTheThreeGenerationLetterPage()
{
    PedigreeData data = fullTree(3, 2, 0);
    data.settings =
        breederSettings("Kennels", "anna@example.com", "555-0100", std::nullopt, std::nullopt);
    const PdfProbe plain = PdfProbe::inspect(PedigreeDocument::render(data, "Bella"));
    const PdfProbe asked =
        PdfProbe::inspect(PedigreeDocument::render(data, "Bella", PedigreeOptions()));
    QVERIFY2(plain.error().isEmpty(), qPrintable(plain.error()));
    QCOMPARE(asked.pages().size(), 1);
    QCOMPARE(asked.pages().first().size, QSizeF(792, 612));
    const QList<PdfProbe::Word> &expected = plain.pages().first().words;
    const QList<PdfProbe::Word> &actual = asked.pages().first().words;
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype index = 0; index < expected.size(); ++index) {
        QCOMPARE(actual[index].text, expected[index].text);
        QCOMPARE(actual[index].box, expected[index].box);
    }
}

void PedigreeGenerationsTest::missingAncestorsBecomeEmptyCardsInEveryColumn()
{
    // The sire recorded with no parents of its own, the dam not at all.
    const PedigreeData data{{pedigreeRow({.id = 1, .name = "N1", .sireId = 2}),
                             pedigreeRow({.id = 2, .name = "N2", .depth = 2})},
                            {},
                            std::nullopt};
    const PdfProbe probe = inspect(data, options(PaperSize::A4, 5));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Five generations have 2 + 4 + 8 + 16 + 32 = 62 ancestor cards; the recorded sire fills one,
    // leaving 61.
    QCOMPARE(probe.words("Unknown").size(), 2 + 4 + 8 + 16 + 32 - 1);
    for (int generation = 1; generation <= 5; ++generation) {
        const QList<PdfProbe::Word> empty = wordsAt(
            probe, "Unknown", columnLeft(PaperSize::A4, 5, generation) + textInset(generation));
        // A mismatch leaves the function here, so last() below is not called on an empty list. As
        // the lowest card, last() stands for its whole column, which must end above 595 - 32 =
        // 563.
        QCOMPARE(empty.size(), (qsizetype(1) << generation) - (generation == 1 ? 1 : 0));
        QVERIFY(empty.last().box.bottom() < 595 - margin);
    }
}

void PedigreeGenerationsTest::crowdedFiveGenerationsKeepToThePageAndToTheirCards_data()
{
    QTest::addColumn<PaperSize>("paper");
    QTest::newRow("Letter") << PaperSize::Letter;
    QTest::newRow("A4") << PaperSize::A4;
}

// Overfills the page and checks that words stay inside the margins, inside their column and clear
// of one another, and that each animal's name is still there.
void PedigreeGenerationsTest::crowdedFiveGenerationsKeepToThePageAndToTheirCards()
{
    QFETCH(PaperSize, paper);
    // Ten field lines on every card and names of 300 characters: far more than fits.
    const PdfProbe probe = inspect(fullTree(5, 10, 300), options(paper, 5));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    const QSizeF page = pageSize(paper);
    const QRectF content(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);

    QList<QList<QRectF>> byColumn(6);
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        // Shrunk on each side, so boxes that merely touch each other or a margin are not reported.
        const QRectF box = word.box.adjusted(tolerance, tolerance, -tolerance, -tolerance);
        QVERIFY2(content.contains(box), qPrintable(word.text));
        if (box.top() < margin + 20)
            continue; // the heading spans columns
        int column = 0;
        // Finds the last column that starts before the word. The bound of 5 keeps the index within
        // the six lists of byColumn.
        while (column < 5 && box.left() > columnLeft(paper, 5, column + 1))
            ++column;
        // The word must end before the gap, not just before the next column.
        QVERIFY2(box.right() < columnLeft(paper, 5, column) + columnWidth(paper, 5),
                 qPrintable(word.text));
        // Comparing within one column is enough, because the check above keeps words out of the
        // neighbouring columns.
        for (const QRectF &other : std::as_const(byColumn[column])) {
            QVERIFY2(!other.intersects(box), qPrintable(QStringLiteral("%1 at %2,%3 over %4,%5")
                                                            .arg(word.text)
                                                            .arg(box.left())
                                                            .arg(box.top())
                                                            .arg(other.left())
                                                            .arg(other.top())));
        }
        byColumn[column].append(box);
    }
    // Squeezed cards leave out their last lines, never their names.
    for (qint64 id = 1; id < 64; ++id) {
        int generation = 0;
        // Id 5 reaches 2 and 4 but not 8, which gives generation 2, one less than its depth in
        // fullTree.
        while ((qint64(2) << generation) <= id)
            ++generation;
        QVERIFY2(wordsAt(probe, tag(id), columnLeft(paper, 5, generation) + textInset(generation))
                         .size() == 1,
                 qPrintable(tag(id)));
    }
}

void PedigreeGenerationsTest::unsupportedGenerationCountIsRefused()
{
    // The nearest counts below and above the range of 3 to 5. The tree itself is an ordinary one,
    // so the count in the options is what has to be refused.
    for (const int generations : {2, 6}) {
        try {
            PedigreeDocument::render(fullTree(3, 0, 0), "Bella",
                                     options(PaperSize::Letter, generations));
            // QFAIL leaves the test function, so 6 is tried only after 2 has been refused.
            QFAIL("the document was rendered");
        } catch (const PedigreeError &error) {
            QVERIFY2(error.message().contains(QString::number(generations)),
                     qPrintable(error.message()));
        }
    }
}

void PedigreeGenerationsTest::coiIsPrintedUnderTheNameWhenAsked_data()
{
    QTest::addColumn<bool>("printCoi");
    QTest::addColumn<std::optional<double>>("coi");
    QTest::addColumn<QString>("expected"); // empty: no line
    QTest::newRow("not asked") << false << std::optional(0.25) << QString();
    QTest::newRow("full sibs' offspring") << true << std::optional(0.25) << "COI: 25.00%";
    // 1/1024 is 0.09765625%, which rounds to 0.10%.
    QTest::newRow("small") << true << std::optional(0.0009765625) << "COI: 0.10%";
    QTest::newRow("none in the register") << true << std::optional(0.0) << "COI: 0.00%";
    // An empty optional means the coefficient is not known, whereas 0.0 is a known result and
    // prints as 0.00%.
    QTest::newRow("below a loop") << true << std::optional<double>() << "COI: unknown";
}

void PedigreeGenerationsTest::coiIsPrintedUnderTheNameWhenAsked()
{
    QFETCH(bool, printCoi);
    QFETCH(std::optional<double>, coi);
    QFETCH(QString, expected);
    PedigreeData data = fullTree(3, 0, 0);
    data.coi = coi;
    // The breeder's name gives a line below the COI line to measure against, and it must be
    // printed whether or not the COI is.
    data.settings =
        breederSettings("Kennels", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    PedigreeOptions asked = options(PaperSize::Letter, 3);
    asked.printCoi = printCoi;
    const PdfProbe probe = PdfProbe::inspect(PedigreeDocument::render(data, "Bella", asked));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    const QList<PdfProbe::Word> coiWords = wordsAt(probe, "COI:", margin);
    const QList<PdfProbe::Word> breeder = wordsAt(probe, "Kennels", margin);
    QCOMPARE(breeder.size(), 1);
    if (expected.isEmpty()) {
        QVERIFY(coiWords.isEmpty());
        return;
    }
    QCOMPARE(coiWords.size(), 1);
    QVERIFY(probe.text().contains(expected));
    // Between the name and the breeder: 2 below the name, the breeder 4 below it.
    const double nameBottom = margin + pdf::Text::lineHeight(14);
    QVERIFY(coiWords.first().box.top() > nameBottom + 2);
    // Measured from top to top, so the distance is the height of the COI line at size 9 plus the
    // gap of 4.
    QVERIFY(std::abs(breeder.first().box.top() - coiWords.first().box.top() -
                     (pdf::Text::lineHeight(9) + 4)) < tolerance);
}

void PedigreeGenerationsTest::logoSitsBesideTheHeadingAtItsAspect_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("transparentHalf");
    QTest::addColumn<QSizeF>("drawn");

    // Sizes in the last column are in points and keep the aspect of the pixels: 300 by 100 drawn
    // 144 wide is 48 high.
    QTest::newRow("wide, capped by its width")
        << "wide.png" << QSize(300, 100) << false << QSizeF(144, 48);
    // 100 by 400 drawn 72 high is 18 wide.
    QTest::newRow("tall, capped by its height")
        << "tall.jpg" << QSize(100, 400) << false << QSizeF(18, 72);
    // Drawn 72 by 72, but only the upper half is red, so the red area is 36 high.
    QTest::newRow("transparent lower half")
        << "half.png" << QSize(200, 200) << true << QSizeF(72, 36);
    // Far wider than the 2000 pixels the test allows for the image embedded in the PDF.
    QTest::newRow("huge") << "huge.png" << QSize(8000, 8000) << false << QSizeF(72, 72);
}

void PedigreeGenerationsTest::logoSitsBesideTheHeadingAtItsAspect()
{
    QFETCH(QString, file);
    QFETCH(QSize, pixels);
    QFETCH(bool, transparentHalf);
    QFETCH(QSizeF, drawn);
    const QString logo = writeImage(file, pixels, transparentHalf);
    QVERIFY(!logo.isEmpty());
    PedigreeData data = fullTree(4, 0, 0);
    // The long website address widens the heading, so a logo placed by the width of the name alone
    // would stand too far left.
    data.settings = breederSettings("Kennels", std::nullopt, std::nullopt, std::nullopt,
                                    "a-rather-long-website-address.example");
    const QByteArray pdf = PedigreeDocument::render(data, "Bella", options(PaperSize::A4, 4, logo));
    const PdfProbe probe = PdfProbe::inspect(pdf);
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.images().size(), 1);
    QVERIFY(probe.images().first().width <= 2000);

    double headingRight = 0;
    for (const PdfProbe::Word &word : probe.pages().first().words) {
        // Takes words near the top that start on the left margin. Card text is left out, since in
        // the first column it starts at 32 + 56 = 88.
        if (word.box.top() < margin + 40 && word.box.left() < margin + 1)
            headingRight = std::max(headingRight, word.box.right());
    }
    constexpr int dpi = 144;
    // Two pixels to a point; dividing by this turns pixel positions back into layout points.
    constexpr double scale = dpi / 72.0;
    const QRect red = redArea(PdfProbe::renderFirstPage(pdf, dpi));
    QVERIFY(!red.isEmpty());
    // Beside the heading's widest line, its top on the margin, kept at its aspect; a transparent
    // part is paper-white.
    QVERIFY2(red.left() / scale > headingRight && red.left() / scale < headingRight + 16,
             qPrintable(QStringLiteral("%1 after %2").arg(red.left() / scale).arg(headingRight)));
    QVERIFY2(std::abs(red.top() / scale - margin) < 1, qPrintable(QString::number(red.top())));
    QVERIFY2(std::abs(red.width() / scale - drawn.width()) < 1.5,
             qPrintable(QString::number(red.width() / scale)));
    QVERIFY2(std::abs(red.height() / scale - drawn.height()) < 1.5,
             qPrintable(QString::number(red.height() / scale)));
}

void PedigreeGenerationsTest::photoReplacedOnDiskPrintsAnew()
{
    // Photos decoded once serve every later document, but not once the file has changed.
    const QString path = m_folder.filePath(QStringLiteral("replaced.png"));
    PedigreeData data = fullTree(3, 0, 0);
    // fullTree appends from id 1, so rows[0] is the subject. The new row keeps parents 2 and 3 and
    // adds the photo.
    data.rows[0] = pedigreeRow({.id = 1, .name = "N1", .sireId = 2, .damId = 3, .photoPath = path});
    // Overwrites the picture at the same path, renders again and returns the first strongly
    // coloured pixel on a vertical line through the photo. If saving fails or no colour is found,
    // the invalid QColor has components of 0, so the checks on red() or blue() above 200 fail.
    const auto photoColour = [&](const QColor &fill, int side) -> QColor {
        QImage image(side, side, QImage::Format_RGB888);
        image.fill(fill);
        if (!image.save(path))
            return {};
        // At 72 dpi a pixel is one point, so layout figures serve as pixel positions.
        const QImage page = PdfProbe::renderFirstPage(PedigreeDocument::render(data, "Bella"), 72);
        // The subject's photo square: padding 8 into its card, centred in the first column.
        for (int y = 0; y < page.height(); ++y) {
            // x = 60. White, black and greys have a saturation of 0, so the scan passes over them.
            const QColor colour = page.pixelColor(32 + 8 + 20, y);
            if (colour != Qt::white && colour.saturation() > 100)
                return colour;
        }
        return {};
    };
    const QColor first = photoColour(Qt::red, 64);
    QVERIFY2(first.red() > 200 && first.blue() < 80, qPrintable(first.name()));
    // The path is unchanged, so red here would mean the earlier picture had been reused.
    const QColor second = photoColour(Qt::blue, 80);
    QVERIFY2(second.blue() > 200 && second.red() < 80, qPrintable(second.name()));
}

void PedigreeGenerationsTest::missingLogoFileLeavesTheLogoOut()
{
    // No test writes a file of this name. The heading must still be printed, so an absent logo
    // does not stop the document.
    const PdfProbe probe = inspect(
        fullTree(3, 0, 0), options(PaperSize::Letter, 3, m_folder.filePath("no-such-logo.png")));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QVERIFY(probe.images().isEmpty());
    QCOMPARE(probe.words("Bella").size(), 1);
}

void PedigreeGenerationsTest::logoThatIsNoImageFailsNamingTheFile()
{
    const QString logo = m_folder.filePath("logo.png");
    QFile file(logo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are the kennel's notes, not a picture");
    // Closing writes the buffered text out before the renderer reads the file.
    file.close();
    try {
        // A file that exists but cannot be decoded is an error, unlike an absent one. It arrives
        // as pdf::PdfError, not as the PedigreeError used for a refused generation count.
        PedigreeDocument::render(fullTree(3, 0, 0), "Bella", options(PaperSize::Letter, 3, logo));
        QFAIL("a document was rendered with a logo that is no image");
    } catch (const pdf::PdfError &error) {
        QVERIFY2(error.message().contains(logo), qPrintable(error.message()));
    }
}

// Runs with a QCoreApplication, which is enough for QImage. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(PedigreeGenerationsTest)
#include "generations_test.moc"
