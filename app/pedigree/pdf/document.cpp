/*
 * Draws each page onto one shared canvas as it is added, then takes the bytes from that canvas.
 */
#include "document.h"

#include "pedigree/pdf/canvas.h"

namespace pdf {

Document::Document(std::shared_ptr<FontSource> fontSource)
    : _canvas(std::make_unique<Canvas>(std::move(fontSource)))
{}

// Defined here because destroying the canvas pointer needs Canvas's full definition, which the
// header only declares.
Document::~Document() = default;

void Document::addPage(const PageFormat &format, const ElementPtr &content)
{
    _canvas->beginPage(format.size);
    const QSizeF area = format.size.shrunkBy(format.margins);
    content->paint(*_canvas, Constraints::loose(area),
                   QPointF(format.margins.left(), format.margins.top()));
}

QByteArray Document::toBytes()
{
    return _canvas->finish();
}

} // namespace pdf
