/*
 * Reads a PDF back by running command-line tools on a temporary copy and parsing what they print.
 * For inspect, runTool starts each program and yields either its output or an error; the parse
 * functions turn the outputs into pages, images and fonts, and the first error is kept beside
 * them. renderFirstPage works separately and returns a picture. Temporary files live as long as
 * the local objects that own them, so the tools have to finish before the function returns.
 */
#include "pdf_probe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace {

// Applies to each tool separately, so one inspect call with its five tools can wait longer than
// this.
constexpr int toolTimeoutMs = 30000;

// When error is set, output is empty; an empty error means that the tool succeeded in silence.
struct ToolRun
{
    QByteArray output;
    QString error;
};

// A tool that fails, or says anything at all on standard error, found the document wanting.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, for instance because it is not installed.
    // The error text then gets its reason from errorString.
    const bool finished = process.waitForFinished(toolTimeoutMs);
    const QByteArray complaints = process.readAllStandardError();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !complaints.isEmpty()) {
        // The arguments are passed to one arg call, which replaces the placeholders in a single
        // pass. With chained calls a %1 inside a tool's own output would be taken for a
        // placeholder.
        return {{},
                QStringLiteral("%1 failed: %2 %3 %4")
                    .arg(program, process.errorString(),
                         QString::fromUtf8(process.readAllStandardOutput()),
                         QString::fromUtf8(complaints))};
    }
    return {process.readAllStandardOutput(), {}};
}

// Gives 0 for an attribute that is missing or not a number.
double attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

// Walks the elements as a flat stream: a word belongs to the page opened last, and the elements
// between the two are passed over. On malformed input atEnd becomes true, and what was read so far
// is returned.
QList<PdfProbe::Page> parsePages(const QByteArray &xhtml)
{
    QList<PdfProbe::Page> pages;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("page")) {
            pages.append({QSizeF(attribute(xml, "width"), attribute(xml, "height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            // Has to be read before the text: readElementText moves the reader on to the closing
            // tag, where these attributes are gone.
            const QRectF box(QPointF(attribute(xml, "xMin"), attribute(xml, "yMin")),
                             QPointF(attribute(xml, "xMax"), attribute(xml, "yMax")));
            pages.last().words.append({xml.readElementText(), box});
        }
    }
    return pages;
}

QList<PdfProbe::Image> parseImages(const QByteArray &listing)
{
    // Rows after the two header lines: page num type width height color comp bpc enc interp
    // object ID ...
    QList<PdfProbe::Image> images;
    const QList<QByteArray> rows = listing.split('\n');
    for (qsizetype index = 2; index < rows.size(); ++index) {
        const QStringList columns =
            QString::fromLatin1(rows[index])
                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Column 10 is the last one used, so a row needs 11. The empty piece after the final
        // newline is dropped here too.
        if (columns.size() >= 11) {
            images.append(
                {columns[0].toInt(), columns[3].toInt(), columns[4].toInt(), columns[10].toInt()});
        }
    }
    return images;
}

QList<PdfProbe::Font> parseFonts(const QByteArray &listing)
{
    // Fixed-width columns after the two header lines: name (37), type (18), encoding (17), emb.
    QList<PdfProbe::Font> fonts;
    const QList<QByteArray> rows = listing.split('\n');
    for (qsizetype index = 2; index < rows.size(); ++index) {
        // Cut at fixed positions because a type such as "CID TrueType" contains a space, so
        // splitting at blanks would shift the columns after it.
        const QString row = QString::fromLatin1(rows[index]);
        // The last field read starts at 37 + 18 + 17 = 72 and is 3 long, so shorter rows cannot
        // hold it.
        if (row.size() >= 75) {
            fonts.append({row.left(36).trimmed(), row.mid(37, 17).trimmed(),
                          row.mid(72, 3).trimmed() == QLatin1String("yes")});
        }
    }
    return fonts;
}

} // namespace

PdfProbe PdfProbe::inspect(const QByteArray &pdf)
{
    PdfProbe probe;
    QTemporaryFile file;
    // The tools open the file by its name, so the bytes must have left Qt's buffer before the
    // first one starts.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
        probe._error = QStringLiteral("cannot write the document to a temporary file");
        return probe;
    }
    const ToolRun text =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox-layout"), file.fileName(), QStringLiteral("-")});
    const ToolRun images =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file.fileName()});
    const ToolRun fonts = runTool(QStringLiteral("pdffonts"), {file.fileName()});
    // qpdf exits with 2 on errors and 3 on warnings; pdftoppm reads every object a page draws.
    const ToolRun check =
        runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.fileName()});
    // Takes the drawn pages and is removed with them on return. Nobody looks at the pictures; what
    // counts is whether drawing them raises a complaint, so a low resolution will do.
    QTemporaryDir pages;
    const ToolRun drawn = runTool(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QStringLiteral("20"), file.fileName(),
                                   pages.filePath(QStringLiteral("page"))});
    // Every tool has run by now, and the first error in this order is the one reported.
    for (const QString &error : {text.error, images.error, fonts.error, check.error, drawn.error}) {
        if (probe._error.isEmpty()) {
            probe._error = error;
        }
    }
    probe._pages = parsePages(text.output);
    probe._images = parseImages(images.output);
    probe._fonts = parseFonts(fonts.output);
    // Ensures that a probe without an error has at least one page, which callers rely on when they
    // take pages().first().
    if (probe._error.isEmpty() && probe._pages.isEmpty()) {
        probe._error = QStringLiteral("pdftotext found no page");
    }
    return probe;
}

// The comparison is exact and sensitive to case. A document without pages gives an empty list.
QList<PdfProbe::Word> PdfProbe::words(const QString &text) const
{
    QList<Word> found;
    if (!_pages.isEmpty()) {
        for (const Word &word : _pages.first().words) {
            if (word.text == text) {
                found.append(word);
            }
        }
    }
    return found;
}

// Line breaks are not kept: words from different lines are joined by one space like neighbours on
// the same line.
QString PdfProbe::text() const
{
    QStringList texts;
    if (!_pages.isEmpty()) {
        for (const Word &word : _pages.first().words) {
            texts.append(word.text);
        }
    }
    return texts.join(u' ');
}

QImage PdfProbe::renderFirstPage(const QByteArray &pdf, int dpi)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("document.pdf")));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    // Writes out what is still buffered before pdftoppm reads the file.
    file.close();
    const QString prefix = folder.filePath(QStringLiteral("page"));
    // With -singlefile the tool draws one page and adds no page number to the name, so the picture
    // is found at the prefix plus ".png". QImage loads it before the folder is deleted on return.
    const ToolRun run = runTool(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                 QStringLiteral("-singlefile"), file.fileName(), prefix});
    return run.error.isEmpty() ? QImage(prefix + QStringLiteral(".png")) : QImage();
}
