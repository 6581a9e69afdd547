#include "image_store.h"

#include "pedigree/pdf/cover_image.h"
#include "pedigree/pdf/haru_document.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>

#include <algorithm>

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

// A batch prints the same ancestors' photos on page after page: each is decoded and scaled once
// for all the documents of the process, keyed by the file's identity so that a photo replaced on
// disk is read afresh. Bounded, so a register of thousands of photos does not hold them all.
constexpr qsizetype cachedJpegBytes = 64 * 1024 * 1024;

QByteArray cachedJpeg(const QString &path, QSize pixels)
{
    static QMutex mutex;
    static QCache<QString, QByteArray> cache(cachedJpegBytes);
    const QFileInfo file(path);
    const QString key = QStringLiteral("%1x%2:%3:%4:%5")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(file.size())
                            .arg(file.lastModified().toMSecsSinceEpoch())
                            .arg(file.absoluteFilePath());
    {
        const QMutexLocker locker(&mutex);
        if (const QByteArray *found = cache.object(key))
            return *found;
    }
    const QByteArray jpeg = jpegBytes(readCoverImage(path, pixels));
    const QMutexLocker locker(&mutex);
    cache.insert(key, new QByteArray(jpeg), std::max<qsizetype>(1, jpeg.size()));
    return jpeg;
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
    const QByteArray jpeg = cachedJpeg(path, pixels);
    const HPDF_Image embedded = _document.checked(
        HPDF_LoadJpegImageFromMem(_document.handle(),
                                  reinterpret_cast<const HPDF_BYTE *>(jpeg.constData()),
                                  HPDF_UINT(jpeg.size())),
        QStringLiteral("embed the image \"%1\"").arg(path));
    _embedded.insert(key, embedded);
    return embedded;
}

} // namespace pdf
