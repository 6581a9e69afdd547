#include "text.h"

#include "pedigree/pdf/canvas.h"

#include <QTextBoundaryFinder>

namespace pdf {

namespace {

// Line spacing as a multiple of the font size; each font's glyphs are centred in the line.
constexpr double lineSpacing = 1.15;
// Widths are sums of rounded glyph widths; this much overshoot still fits.
constexpr double widthTolerance = 1e-6;

// Control characters other than line breaks have no glyphs; they print as spaces.
QString printable(QString text)
{
    for (QChar &character : text) {
        if (character.category() == QChar::Other_Control && character != u'\n') {
            character = u' ';
        }
    }
    return text;
}

// Splits a word too wide for a line at character boundaries into pieces that fit, each holding
// at least one character.
QStringList breakWord(const FontFace &face, double size, const QString &word, double maxWidth)
{
    QStringList pieces;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    qsizetype fitting = -1;
    for (qsizetype end = boundaries.toNextBoundary(); end != -1;
         end = boundaries.toNextBoundary()) {
        if (fitting > start && Fonts::width(face, QStringView(word).sliced(start, end - start),
                                            size) > maxWidth + widthTolerance) {
            pieces.append(word.sliced(start, fitting - start));
            start = fitting;
        }
        fitting = end;
    }
    pieces.append(word.sliced(start));
    return pieces;
}

void wrapParagraph(const FontFace &face, double size, const QString &paragraph, double maxWidth,
                   QStringList &lines)
{
    QString line;
    bool lineStarted = false;
    for (const QString &word : paragraph.split(u' ')) {
        const QString candidate = lineStarted ? line + u' ' + word : word;
        if (Fonts::width(face, candidate, size) <= maxWidth + widthTolerance) {
            line = candidate;
            lineStarted = true;
            continue;
        }
        if (lineStarted) {
            lines.append(line);
        }
        QStringList pieces = breakWord(face, size, word, maxWidth);
        line = pieces.takeLast();
        lines.append(pieces);
        lineStarted = true;
    }
    lines.append(line);
}

} // namespace

Text::Text(QString text, TextStyle style, TextWrap wrap)
    : _text(printable(std::move(text))), _style(std::move(style)), _wrap(wrap)
{}

double Text::lineHeight(double size)
{
    return size * lineSpacing;
}

QSizeF Text::layout(Canvas &canvas, const Constraints &constraints) const
{
    const FontFace &face = canvas.fonts().faceFor(_text, _style.weight);
    return measure(face, lines(face, constraints.maxWidth), constraints);
}

void Text::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    const FontFace &face = canvas.fonts().faceFor(_text, _style.weight);
    const double size = _style.size;
    const double height = lineHeight(size);
    const double baseline = (height - (face.ascent - face.descent) * size) / 2 + face.ascent * size;
    double top = origin.y();
    for (const QString &line : lines(face, constraints.maxWidth)) {
        canvas.drawText(face, line, size, _style.color, QPointF(origin.x(), top + baseline));
        top += height;
    }
}

QStringList Text::lines(const FontFace &face, double maxWidth) const
{
    QStringList lines;
    for (const QString &paragraph : _text.split(u'\n')) {
        if (_wrap == TextWrap::Wrap && maxWidth != unbounded) {
            wrapParagraph(face, _style.size, paragraph, maxWidth, lines);
        } else {
            lines.append(paragraph);
        }
    }
    return lines;
}

QSizeF Text::measure(const FontFace &face, const QStringList &lines,
                     const Constraints &constraints) const
{
    double width = 0;
    for (const QString &line : lines) {
        width = std::max(width, Fonts::width(face, line, _style.size));
    }
    return constraints.constrain(QSizeF(width, lineHeight(_style.size) * lines.size()));
}

ElementPtr text(QString text, TextStyle style, TextWrap wrap)
{
    return std::make_shared<Text>(std::move(text), std::move(style), wrap);
}

} // namespace pdf
