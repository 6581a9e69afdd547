#include "document.h"

#include "pedigree/pdf/canvas.h"

namespace pdf {

Document::Document() : _canvas(std::make_unique<Canvas>())
{}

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
