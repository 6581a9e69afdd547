#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace pdf {

// Reads the image file at path (any format Qt's image readers know) and returns it cropped about
// its centre to the aspect ratio of pixels, scaled down to pixels when larger, without alpha.
// Large photos are decoded at a reduced scale where the format allows. Throws PdfError naming the
// file when it cannot be read or decoded.
QImage readCoverImage(const QString &path, QSize pixels);

} // namespace pdf
