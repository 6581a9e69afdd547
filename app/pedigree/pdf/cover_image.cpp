/*
 * Turns an image file into an opaque picture in the shape of a target box. The reader is asked for
 * a reduced decode before anything is read, the decoded image is cropped about its centre to the
 * box's aspect ratio, scaled down if it is still too wide, and flattened last. The height in
 * pixels must not be zero, because the aspect ratio divides by it.
 */
#include "cover_image.h"

#include "pedigree/pdf/pdf_error.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

// Asks the reader for the smallest decoded size that still covers pixels once the image is turned
// upright, so a camera photo is never decoded at its full size.
void requestReducedSize(QImageReader &reader, QSize pixels)
{
    const QSize stored = reader.size();
    // Without a size known up front no scale can be worked out, so the image is decoded whole.
    if (!stored.isValid()) {
        return;
    }
    // The reader scales before it turns the image, so the scale is found on the upright size but
    // applied to the stored one. A turned 4000x3000 photo for 300x400 pixels is 3000x4000 upright,
    // giving scale 0.1 and a request for 400x300.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    const double scale = std::max(double(pixels.width()) / upright.width(),
                                  double(pixels.height()) / upright.height());
    if (scale < 1) {
        reader.setScaledSize(
            QSize(int(std::ceil(stored.width() * scale)), int(std::ceil(stored.height() * scale))));
    }
}

QRect centredCrop(QSize size, QSize aspect)
{
    const double wanted = double(aspect.width()) / aspect.height();
    QSize crop = size;
    // Too wide loses its sides, otherwise top and bottom go: 400x300 cropped to a square keeps
    // 300x300, starting 50 from the left.
    if (double(size.width()) / size.height() > wanted) {
        crop.setWidth(std::max(1, int(std::lround(size.height() * wanted))));
    } else {
        crop.setHeight(std::max(1, int(std::lround(size.width() / wanted))));
    }
    return QRect(QPoint((size.width() - crop.width()) / 2, (size.height() - crop.height()) / 2),
                 crop);
}

QImage withoutAlpha(const QImage &image)
{
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB888);
    }
    // Dropping the alpha channel alone would show whatever colour transparent pixels hold, so the
    // image is painted over white.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QImage readCoverImage(const QString &path, QSize pixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    requestReducedSize(reader, pixels);
    const QImage image = reader.read();
    if (image.isNull()) {
        throw PdfError(
            QStringLiteral("Could not read the image \"%1\": %2").arg(path, reader.errorString()));
    }
    QImage cover = image.copy(centredCrop(image.size(), pixels));
    // The crop already has the target's shape, so comparing widths is enough; smaller images are
    // not enlarged.
    if (cover.width() > pixels.width()) {
        cover = cover.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return withoutAlpha(cover);
}

} // namespace pdf
