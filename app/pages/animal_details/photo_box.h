#pragma once

#include "pages/animals/photo_thumbnails.h"

#include <QAbstractButton>
#include <QString>

#include <optional>

class QLabel;

// The square that shows an animal's photo, or an invitation to add one. It is a button: a click,
// Enter or Space asks for a photo; an image file dropped on it from the file manager is offered
// as well. The photo is read off the UI thread at the box's size.
class PhotoBox final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoBox)

public:
    static constexpr int side = 200;

    explicit PhotoBox(QWidget *parent = nullptr);

    void setPhotoPath(const std::optional<QString> &path);
    // False while there is no photo, while it is being read, and when it cannot be read.
    bool isShowingPhoto() const;

    QSize sizeHint() const override;

signals:
    void fileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPixmap currentPhoto();
    void photoRead(const QString &path);
    void refresh();

    PhotoThumbnails m_thumbnails;
    std::optional<QString> m_path;
    bool m_hasPhoto = false;
    bool m_unreadable = false;
    QWidget *m_placeholder;
    QLabel *m_note;
};
