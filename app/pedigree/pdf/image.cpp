/*
 * Claims all the space allowed without looking at the file, then passes path and rectangle to the
 * canvas.
 */
#include "image.h"

#include "pedigree/pdf/canvas.h"

namespace pdf {

Image::Image(QString path) : _path(std::move(path))
{}

QSizeF Image::layout(Canvas &, const Constraints &constraints) const
{
    return constraints.biggest();
}

void Image::paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const
{
    const QSizeF size = constraints.biggest();
    // A zero width or height leaves nothing to cover, so the canvas is not called.
    if (!size.isEmpty()) {
        canvas.drawImage(_path, QRectF(origin, size));
    }
}

ElementPtr image(QString path)
{
    return std::make_shared<Image>(std::move(path));
}

} // namespace pdf
