#pragma once

#include "pedigree/pdf/element.h"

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
// Errors (unreadable images, missing fonts, the PDF library's failures) are thrown as PdfError.
class Document
{
public:
    Document();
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
