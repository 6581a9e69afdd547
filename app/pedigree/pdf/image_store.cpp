#include "image_store.h"

#include "pedigree/pdf/cover_image.h"
#include "pedigree/pdf/haru_document.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace pdf {

namespace {

// Photos compress far better as JPEG than as deflated pixels, at no visible cost in print.
constexpr int jpegQuality = 85;

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    writer.write(image);
    return bytes;
}

} // namespace

ImageStore::ImageStore(HaruDocument &document) : _document(document)
{}

HPDF_Image ImageStore::image(const QString &path, QSize pixels)
{
    const QString key = QStringLiteral("%1x%2:%3")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(QFileInfo(path).absoluteFilePath());
    if (const auto found = _embedded.constFind(key); found != _embedded.cend()) {
        return *found;
    }
    const QByteArray jpeg = jpegBytes(readCoverImage(path, pixels));
    const HPDF_Image embedded = _document.checked(
        HPDF_LoadJpegImageFromMem(_document.handle(),
                                  reinterpret_cast<const HPDF_BYTE *>(jpeg.constData()),
                                  HPDF_UINT(jpeg.size())),
        QStringLiteral("embed the image \"%1\"").arg(path));
    _embedded.insert(key, embedded);
    return embedded;
}

} // namespace pdf
