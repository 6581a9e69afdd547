#pragma once

#include "pedigree/pdf/element.h"

#include <QString>

namespace pdf {

// The image in a file, covering the largest size the element may take: scaled to fill it,
// centred, and cropped. The file is read when the page is drawn.
class Image final : public Element
{
public:
    explicit Image(QString path);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    QString _path;
};

ElementPtr image(QString path);

} // namespace pdf
