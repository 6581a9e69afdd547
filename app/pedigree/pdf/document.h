#pragma once

#include "pedigree/pdf/element.h"
#include "pedigree/pdf/font_source.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

#include <memory>

namespace pdf {

struct PageFormat
{
    QSizeF size;       // points
    QMarginsF margins; // points
};

// A PDF document built page by page from layout elements. Each page is drawn when it is added and
// holds exactly its content: whatever does not fit is cut off at the page's edge, never continued.
// Errors (unreadable images, the PDF library's failures) are thrown as PdfError; a character that
// no installed font has prints as a replacement mark.
class Document
{
public:
    // Characters beyond the standard fonts' Latin set are looked for in fontSource's fonts.
    explicit Document(std::shared_ptr<FontSource> fontSource = installedFonts());
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Lays content out in the page's area inside the margins and draws it.
    void addPage(const PageFormat &format, const ElementPtr &content);
    // The finished document's bytes.
    QByteArray toBytes();

private:
    std::unique_ptr<Canvas> _canvas;
};

} // namespace pdf
