#include "photo_thumbnails.h"

#include "database/off_thread.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int keptThumbnails = 256;

// Runs on the thread pool. The photo covers the square and is cut to it around its centre.
QImage decodeThumbnail(const QString &path, int pixelSide, qreal pixelRadius)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // Readers that can decode at a reduced size (JPEG) skip most of the work for large photos.
    // The target is square, so a rotation by the file's orientation cannot spoil the size.
    if (stored.isValid()) {
        const QSize covering = stored.scaled(pixelSide, pixelSide, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < stored.width())
            reader.setScaledSize(covering);
    }
    const QImage photo = reader.read();
    if (photo.isNull())
        return {};

    const QImage covering = photo.scaled(pixelSide, pixelSide, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation);
    QImage thumbnail(pixelSide, pixelSide, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QBrush brush(covering);
    brush.setTransform(QTransform::fromTranslate(-(covering.width() - pixelSide) / 2,
                                                 -(covering.height() - pixelSide) / 2));
    painter.setBrush(brush);
    painter.drawRoundedRect(QRectF(0, 0, pixelSide, pixelSide), pixelRadius, pixelRadius);
    return thumbnail;
}

} // namespace

PhotoThumbnails::PhotoThumbnails(int side, qreal cornerRadius, QObject *parent)
    : QObject(parent), _side(side), _cornerRadius(cornerRadius), _thumbnails(keptThumbnails)
{}

PhotoThumbnails::~PhotoThumbnails()
{
    cancelDecodes();
}

QPixmap PhotoThumbnails::thumbnail(const QString &path, qreal devicePixelRatio)
{
    if (const QPixmap *kept = _thumbnails.object(path)) {
        if (kept->isNull() || qFuzzyCompare(kept->devicePixelRatio(), devicePixelRatio))
            return *kept;
    }
    if (!_decoding.contains(path))
        decode(path, devicePixelRatio);
    return {};
}

void PhotoThumbnails::clear()
{
    cancelDecodes();
    _thumbnails.clear();
}

void PhotoThumbnails::decode(const QString &path, qreal devicePixelRatio)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    _decoding.insert(path, watcher);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path, devicePixelRatio] {
        _decoding.remove(path);
        watcher->deleteLater();
        // It has ended: this only takes over what the decoding wrote.
        waitForJob(watcher->future());
        QPixmap pixmap = QPixmap::fromImage(watcher->result());
        pixmap.setDevicePixelRatio(devicePixelRatio);
        _thumbnails.insert(path, new QPixmap(pixmap));
        emit ready(path);
    });
    const int pixelSide = static_cast<int>(std::ceil(_side * devicePixelRatio));
    const qreal pixelRadius = _cornerRadius * devicePixelRatio;
    watcher->setFuture(startOffThread(
        [path, pixelSide, pixelRadius] { return decodeThumbnail(path, pixelSide, pixelRadius); },
        ++_nextPriority));
}

void PhotoThumbnails::cancelDecodes()
{
    for (QFutureWatcher<QImage> *watcher : std::as_const(_decoding)) {
        // A decoding that has ended leaves its image to be freed here.
        takeOver();
        watcher->disconnect(this);
        watcher->cancel();
        watcher->deleteLater();
    }
    _decoding.clear();
}
