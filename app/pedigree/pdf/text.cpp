#include "text.h"

#include "pedigree/pdf/canvas.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace pdf {

namespace {

// Line spacing as a multiple of the font size; the glyphs are centred in the line.
constexpr double lineSpacing = 1.15;
// Widths are sums of rounded glyph widths; this much overshoot still fits.
constexpr double widthTolerance = 1e-6;
// Grapheme boundaries are found this many code units at a time, so a long text is only read as
// far as it is used.
constexpr qsizetype boundaryWindow = 1024;
const QString ellipsis = QStringLiteral("\u2026");

// Control characters other than line breaks have no glyphs; they print as spaces. Letters and
// their accents typed as separate characters (as some systems store them) become the one
// accented letter, which the fonts have.
QString printable(const QString &typed)
{
    QString text = typed.normalized(QString::NormalizationForm_C);
    for (QChar &character : text) {
        if (character.category() == QChar::Other_Control && character != u'\n') {
            character = u' ';
        }
    }
    return text;
}

struct Prefix
{
    qsizetype length = 0;
    double width = 0;
};

// Breaks one style's paragraphs into lines for a box, stopping as soon as one line more than
// the box holds has been found.
class LineBreaker
{
public:
    LineBreaker(Fonts &fonts, const TextStyle &style, const Constraints &constraints)
        : _fonts(fonts), _style(style), _maxWidth(constraints.maxWidth),
          _maxLines(constraints.maxHeight == unbounded
                        ? std::numeric_limits<qsizetype>::max() - 1
                        : std::max<qsizetype>(
                              1, qsizetype(std::floor((constraints.maxHeight + widthTolerance) /
                                                      Text::lineHeight(style.size)))))
    {}

    bool full() const { return _lines.size() > _maxLines; }

    void add(const QString &line) { _lines.append(line); }

    void wrap(QStringView paragraph)
    {
        const double space = measure(u" ");
        QString line;
        double lineWidth = 0;
        bool started = false;
        for (qsizetype start = 0; start <= paragraph.size() && !full();) {
            qsizetype end = paragraph.indexOf(u' ', start);
            if (end == -1) {
                end = paragraph.size();
            }
            const QStringView word = paragraph.sliced(start, end - start);
            start = end + 1;

            const double room = started ? _maxWidth - lineWidth - space : _maxWidth;
            const double wordWidth = measure(word, room + widthTolerance);
            if (wordWidth <= room + widthTolerance) {
                if (started) {
                    line += u' ';
                    lineWidth += space;
                }
                line += word;
                lineWidth += wordWidth;
                started = true;
                continue;
            }
            if (started) {
                add(line);
            }
            // The word goes on its own line, split into pieces of whole characters when it
            // alone is too wide; its last piece starts the next line.
            QStringView rest = word;
            while (!full()) {
                Prefix piece = fitting(rest, _maxWidth);
                if (piece.length == 0) {
                    piece = firstCharacter(rest);
                }
                if (piece.length == rest.size()) {
                    line = rest.toString();
                    lineWidth = piece.width;
                    started = true;
                    break;
                }
                add(rest.first(piece.length).toString());
                rest = rest.sliced(piece.length);
            }
        }
        if (!full()) {
            add(line);
        }
    }

    // The line cut to what fits the width together with an ellipsis, which ends it.
    QString cut(QStringView line)
    {
        if (_maxWidth == unbounded) {
            return line.toString() + ellipsis;
        }
        QStringView kept = line.first(fitting(line, _maxWidth - measure(ellipsis)).length);
        while (kept.endsWith(u' ')) {
            kept.chop(1);
        }
        return kept.toString() + ellipsis;
    }

    bool fits(QStringView line)
    {
        return _maxWidth == unbounded || measure(line, _maxWidth) <= _maxWidth + widthTolerance;
    }

    // The lines found, the last one cut when the text went on past the box.
    QStringList finish()
    {
        if (full()) {
            _lines.resize(_maxLines);
            _lines.last() = cut(_lines.last());
        }
        return _lines;
    }

private:
    double measure(QStringView text, double stopAbove = unbounded)
    {
        return _fonts.width(text, _style.weight, stopAbove / _style.size) * _style.size;
    }

    // The longest start of text, in whole characters (grapheme clusters), no wider than limit.
    Prefix fitting(QStringView text, double limit)
    {
        Prefix prefix;
        while (prefix.length < text.size()) {
            const qsizetype windowEnd = std::min(text.size(), prefix.length + boundaryWindow);
            const QStringView window = text.sliced(prefix.length, windowEnd - prefix.length);
            QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, window);
            qsizetype used = 0;
            for (qsizetype boundary = boundaries.toNextBoundary(); boundary > 0;
                 boundary = boundaries.toNextBoundary()) {
                // The window's own end is a true boundary only at the end of the text.
                if (boundary == window.size() && windowEnd < text.size() && used > 0) {
                    break;
                }
                const double width = measure(window.sliced(used, boundary - used));
                if (prefix.width + width > limit + widthTolerance) {
                    return {prefix.length + used, prefix.width};
                }
                prefix.width += width;
                used = boundary;
            }
            prefix.length += used;
        }
        return prefix;
    }

    Prefix firstCharacter(QStringView text)
    {
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme,
                                       text.first(std::min(text.size(), boundaryWindow)));
        const qsizetype length = std::max<qsizetype>(1, boundaries.toNextBoundary());
        return {length, measure(text.first(length))};
    }

    Fonts &_fonts;
    const TextStyle &_style;
    double _maxWidth;
    qsizetype _maxLines;
    QStringList _lines;
};

} // namespace

Text::Text(QString text, TextStyle style, TextWrap wrap)
    : _text(printable(std::move(text))), _style(std::move(style)), _wrap(wrap)
{}

double Text::lineHeight(double size)
{
    return size * lineSpacing;
}

Text::LaidOut Text::laidOut(Fonts &fonts, const Constraints &constraints) const
{
    {
        const std::lock_guard lock(_lastMutex);
        if (_last.fonts == &fonts && _last.maxWidth == constraints.maxWidth &&
            _last.maxHeight == constraints.maxHeight) {
            return _last;
        }
    }
    LaidOut result{&fonts, constraints.maxWidth, constraints.maxHeight, lines(fonts, constraints),
                   0};
    for (const QString &line : std::as_const(result.lines)) {
        result.width = std::max(result.width, fonts.width(line, _style.weight) * _style.size);
    }
    const std::lock_guard lock(_lastMutex);
    _last = result;
    return result;
}

QSizeF Text::layout(Canvas &canvas, const Constraints &constraints) const
{
    const LaidOut text = laidOut(canvas.fonts(), constraints);
    return constraints.constrain(QSizeF(text.width, lineHeight(_style.size) * text.lines.size()));
}

void Text::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    Fonts &fonts = canvas.fonts();
    const double size = _style.size;
    const double height = lineHeight(size);
    const double ascent = fonts.ascent(_style.weight);
    const double baseline =
        (height - (ascent - fonts.descent(_style.weight)) * size) / 2 + ascent * size;
    double top = origin.y();
    for (const QString &line : laidOut(fonts, constraints).lines) {
        double left = origin.x();
        for (const TextRun &run : fonts.runs(line, _style.weight)) {
            if (run.face) {
                canvas.drawText(*run.face, run.text, size, _style.color,
                                QPointF(left, top + baseline));
            } else {
                for (double mark = 0; mark + widthTolerance < run.width;
                     mark += Fonts::replacementWidth) {
                    canvas.drawReplacementMark(size, _style.color,
                                               QPointF(left + mark * size, top + baseline));
                }
            }
            left += run.width * size;
        }
        top += height;
    }
}

QStringList Text::lines(Fonts &fonts, const Constraints &constraints) const
{
    LineBreaker breaker(fonts, _style, constraints);
    for (const QStringView paragraph : QStringView(_text).split(u'\n')) {
        if (breaker.full()) {
            break;
        }
        if (_wrap == TextWrap::Wrap && constraints.maxWidth != unbounded) {
            breaker.wrap(paragraph);
        } else if (_wrap == TextWrap::Cut && !breaker.fits(paragraph)) {
            breaker.add(breaker.cut(paragraph));
        } else {
            breaker.add(paragraph.toString());
        }
    }
    return breaker.finish();
}

ElementPtr text(QString text, TextStyle style, TextWrap wrap)
{
    return std::make_shared<Text>(std::move(text), std::move(style), wrap);
}

} // namespace pdf
