#pragma once

#include <QCache>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

// Square pictures of photo files with rounded corners, for the rows of a list. They are decoded
// on the thread pool, newest request first, so the rows in view are served before those scrolled
// past; a limited number is kept for rows that come into view again.
class PhotoThumbnails final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoThumbnails)

public:
    // `side` and `cornerRadius` in logical pixels.
    PhotoThumbnails(int side, qreal cornerRadius, QObject *parent = nullptr);
    ~PhotoThumbnails() override;

    // The picture of the file at `path` for a screen of `devicePixelRatio`. Null while it is
    // being decoded (ready() follows), and for a file that is missing or holds no image that can
    // be decoded.
    QPixmap thumbnail(const QString &path, qreal devicePixelRatio);

    // Forgets every picture and drops the decodes not yet begun, so files are read again.
    void clear();

signals:
    void ready(const QString &path);

private:
    void decode(const QString &path, qreal devicePixelRatio);
    void cancelDecodes();

    int _side;
    qreal _cornerRadius;
    int _nextPriority = 0;
    QCache<QString, QPixmap> _thumbnails;
    QHash<QString, QFutureWatcher<QImage> *> _decoding;
};
