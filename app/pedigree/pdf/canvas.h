#pragma once

#include "pedigree/pdf/fonts.h"
#include "pedigree/pdf/haru_document.h"
#include "pedigree/pdf/image_store.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <hpdf.h>

namespace pdf {

// Where elements measure text and draw. Takes positions from the top left corner of the page in
// points, as the layout does, and turns them into PDF's bottom-up coordinates.
class Canvas
{
public:
    explicit Canvas(std::shared_ptr<FontSource> fontSource);

    Fonts &fonts() { return _fonts; }

    void beginPage(QSizeF size);
    // A border of the given width drawn inside rect; radius 0 gives square corners.
    void strokeBorder(const QRectF &rect, double width, const QColor &color, double radius);
    void drawText(const FontFace &face, QStringView text, double size, const QColor &color,
                  QPointF baselineStart);
    // The mark of a character that no installed font has: an empty box standing on the baseline.
    void drawReplacementMark(double size, const QColor &color, QPointF baselineStart);
    // The image file drawn over the whole of rect, cropped to rect's shape.
    void drawImage(const QString &path, const QRectF &rect);
    QByteArray finish();

private:
    double pdfY(double y) const { return _pageHeight - y; }
    void setStrokeColor(const QColor &color);
    void check(HPDF_STATUS status, const QString &action) { _document.check(status, action); }

    HaruDocument _document;
    Fonts _fonts;
    ImageStore _images;
    HPDF_Page _page = nullptr;
    double _pageHeight = 0;
};

} // namespace pdf
