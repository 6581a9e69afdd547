#pragma once

#include <QStyledItemDelegate>

class PhotoThumbnails;

// Draws a row of the animal list: the photo in a 56 by 56 box with corners rounded by 4 (the
// box stays empty without a photo that can be shown), the name, and under it the sex and the
// date of birth; the coefficient of inbreeding at the right end, once computed.
class AnimalRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimalRowDelegate)

public:
    static constexpr int photoSide = 56;
    static constexpr qreal photoCornerRadius = 4;
    static constexpr int rowHeight = 72;
    static constexpr int horizontalPadding = 16;

    AnimalRowDelegate(PhotoThumbnails *thumbnails, QObject *parent = nullptr);

    // Rows mark hover and focus only when a click on them opens something.
    void setOpenable(bool openable);

    // Where the photo of a row lies within the row's rectangle.
    static QRect photoRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    PhotoThumbnails *_thumbnails;
    bool _openable = false;
};
