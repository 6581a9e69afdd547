/*
 * Draws borders, text and images on PDF pages through libharu and returns the finished document as
 * bytes. Callers give positions in points with y growing downwards, and pdfY turns them into PDF's
 * upward axis. beginPage has to come before any drawing, because the drawing methods work on the
 * current page; finish comes last. Fonts and images belong to the same document as the pages. Line
 * width and colours stay set on a page between calls, so each method sets those it uses.
 */
#include "canvas.h"

#include "pedigree/pdf/pdf_error.h"

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

// Printers resolve about this much; images finer than that only make the file bigger.
constexpr double imageDotsPerInch = 300;
constexpr double pointsPerInch = 72;
// The outline that makes a normal face look bold, in units of the font size.
constexpr double emboldeningStroke = 0.03;
// Control points of a quarter circle drawn as one cubic Bézier curve.
constexpr double arcHandle = 0.5523;

// Pixels needed to print an area at full sharpness, rounded up: 100 by 50 points gives 417 by 209.
// An empty side still gives one pixel.
QSize printPixels(QSizeF points)
{
    const double scale = imageDotsPerInch / pointsPerInch;
    return {std::max(1, int(std::ceil(points.width() * scale))),
            std::max(1, int(std::ceil(points.height() * scale)))};
}

} // namespace

// Fonts and images are built on _document, so it must be declared before them in the class, as
// members are initialised in that order.
Canvas::Canvas(std::shared_ptr<FontSource> fontSource)
    : _fonts(_document, std::move(fontSource)), _images(_document)
{
    _document.check(HPDF_SetCompressionMode(_document.handle(), HPDF_COMP_ALL),
                    QStringLiteral("start the document"));
}

void Canvas::beginPage(QSizeF size)
{
    const QString action = QStringLiteral("add a page");
    _page = _document.checked(HPDF_AddPage(_document.handle()), action);
    _document.check(HPDF_Page_SetWidth(_page, HPDF_REAL(size.width())), action);
    _document.check(HPDF_Page_SetHeight(_page, HPDF_REAL(size.height())), action);
    // Kept for converting y positions, so it has to change together with the page.
    _pageHeight = size.height();
}

void Canvas::strokeBorder(const QRectF &rect, double width, const QColor &color, double radius)
{
    // The stroke is centred on its path, so the path runs half a line width inside rect.
    const QRectF path = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    // The radius is that of the outer edge, so the path's is half a line smaller: radius 10 and
    // width 2 give 9. In a rect of 100 by 12 the path is only 10 high, which limits it to 5.
    // Radius 0 comes out as 0, not negative.
    const double r = std::clamp(radius - width / 2, 0.0, std::min(path.width(), path.height()) / 2);
    const double left = path.left();
    const double right = path.right();
    const double top = pdfY(path.top());
    const double bottom = pdfY(path.bottom());
    const double h = r * arcHandle;

    const QString action = QStringLiteral("draw a border");
    setStrokeColor(color);
    check(HPDF_Page_SetLineWidth(_page, HPDF_REAL(width)), action);
    // The path runs clockwise from the left end of the top edge. With r at 0 the curves are left
    // out and the lines meet in square corners.
    check(HPDF_Page_MoveTo(_page, left + r, top), action);
    check(HPDF_Page_LineTo(_page, right - r, top), action);
    if (r > 0) {
        check(HPDF_Page_CurveTo(_page, right - r + h, top, right, top - r + h, right, top - r),
              action);
    }
    check(HPDF_Page_LineTo(_page, right, bottom + r), action);
    if (r > 0) {
        check(HPDF_Page_CurveTo(_page, right, bottom + r - h, right - r + h, bottom, right - r,
                                bottom),
              action);
    }
    check(HPDF_Page_LineTo(_page, left + r, bottom), action);
    if (r > 0) {
        check(
            HPDF_Page_CurveTo(_page, left + r - h, bottom, left, bottom + r - h, left, bottom + r),
            action);
    }
    check(HPDF_Page_LineTo(_page, left, top - r), action);
    if (r > 0) {
        check(HPDF_Page_CurveTo(_page, left, top - r + h, left + r - h, top, left + r, top),
              action);
    }
    check(HPDF_Page_ClosePathStroke(_page), action);
}

void Canvas::drawText(const FontFace &face, QStringView text, double size, const QColor &color,
                      QPointF baselineStart)
{
    // Returns before any state is changed or any text is noted for the face.
    if (text.isEmpty()) {
        return;
    }
    const QString action = QStringLiteral("draw text");
    const QByteArray bytes = Fonts::encode(face, text);
    check(HPDF_Page_SetRGBFill(_page, HPDF_REAL(color.redF()), HPDF_REAL(color.greenF()),
                               HPDF_REAL(color.blueF())),
          action);
    if (face.emboldened) {
        // Bold letters from a font that has no bold face: an outline around each glyph thickens
        // it about as much as a bold face would, without changing its width.
        setStrokeColor(color);
        // The outline grows with the letters: at size 10 it is 0.3 points wide.
        check(HPDF_Page_SetLineWidth(_page, HPDF_REAL(emboldeningStroke * size)), action);
        check(HPDF_Page_SetTextRenderingMode(_page, HPDF_FILL_THEN_STROKE), action);
    }
    check(HPDF_Page_BeginText(_page), action);
    check(HPDF_Page_SetFontAndSize(_page, face.font, HPDF_REAL(size)), action);
    check(HPDF_Page_TextOut(_page, HPDF_REAL(baselineStart.x()), HPDF_REAL(pdfY(baselineStart.y())),
                            bytes.constData()),
          action);
    check(HPDF_Page_EndText(_page), action);
    // The rendering mode outlasts the text object, so without this reset later text in a plain
    // face would be outlined as well.
    if (face.emboldened) {
        check(HPDF_Page_SetTextRenderingMode(_page, HPDF_FILL), action);
    }
    _fonts.noteDrawn(face, text);
}

void Canvas::drawReplacementMark(double size, const QColor &color, QPointF baselineStart)
{
    // Inside the mark's width, as tall as a capital letter, in a line thin enough for small text.
    const double inset = 0.1 * size;
    const double lineWidth = 0.06 * size;
    const QRectF mark(baselineStart.x() + inset, baselineStart.y() - 0.7 * size,
                      Fonts::replacementWidth * size - 2 * inset, 0.7 * size);
    const QString action = QStringLiteral("draw a replacement mark");
    setStrokeColor(color);
    check(HPDF_Page_SetLineWidth(_page, HPDF_REAL(lineWidth)), action);
    // PDF places a rectangle by its lower left corner, hence the bottom edge. Moving the path in
    // by half a line on each side keeps the whole stroke inside mark.
    check(HPDF_Page_Rectangle(_page, HPDF_REAL(mark.left() + lineWidth / 2),
                              HPDF_REAL(pdfY(mark.bottom()) + lineWidth / 2),
                              HPDF_REAL(mark.width() - lineWidth),
                              HPDF_REAL(mark.height() - lineWidth)),
          action);
    check(HPDF_Page_Stroke(_page), action);
}

void Canvas::drawImage(const QString &path, const QRectF &rect)
{
    // Asks for the image at the resolution this rect needs in print, whatever size the file has.
    const HPDF_Image image = _images.image(path, printPixels(rect.size()));
    // The image is stretched to fill rect, so its proportions are kept only if the caller passes a
    // rect of the same shape.
    _document.check(HPDF_Page_DrawImage(_page, image, HPDF_REAL(rect.left()),
                                        HPDF_REAL(pdfY(rect.bottom())), HPDF_REAL(rect.width()),
                                        HPDF_REAL(rect.height())),
                    QStringLiteral("draw the image \"%1\"").arg(path));
}

QByteArray Canvas::finish()
{
    // The fonts must be completed before the save, which writes the document as it stands at that
    // moment.
    _fonts.finish();
    const QString action = QStringLiteral("write the document");
    _document.check(HPDF_SaveToStream(_document.handle()), action);
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(_document.handle())), Qt::Uninitialized);
    // Goes in as the buffer's capacity and comes back as the number of bytes read; truncate then
    // drops any tail that was not filled.
    HPDF_UINT32 read = HPDF_UINT32(bytes.size());
    _document.check(
        HPDF_ReadFromStream(_document.handle(), reinterpret_cast<HPDF_BYTE *>(bytes.data()), &read),
        action);
    bytes.truncate(read);
    return bytes;
}

// Sets the colour of lines only; drawText sets the fill colour itself. Transparency in color is
// ignored, since only red, green and blue are passed on.
void Canvas::setStrokeColor(const QColor &color)
{
    check(HPDF_Page_SetRGBStroke(_page, HPDF_REAL(color.redF()), HPDF_REAL(color.greenF()),
                                 HPDF_REAL(color.blueF())),
          QStringLiteral("set a colour"));
}

} // namespace pdf
