/*
 * Paints a list row from the outside in: background, photo at the left, coefficient at the right,
 * then name and subtitle in the width that remains. Everything shown comes from the model's roles,
 * and the pixmap from the thumbnails object, which the delegate uses without owning. The
 * coefficient has to be measured before the two text lines, as it decides where they are cut off.
 */
#include "animal_row_delegate.h"

#include "pages/animals/animal_list_model.h"
#include "pages/animals/photo_thumbnails.h"
#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QPainter>

AnimalRowDelegate::AnimalRowDelegate(PhotoThumbnails *thumbnails, QObject *parent)
    : QStyledItemDelegate(parent), _thumbnails(thumbnails)
{}

void AnimalRowDelegate::setOpenable(bool openable)
{
    _openable = openable;
}

QRect AnimalRowDelegate::photoRect(const QRect &row)
{
    // Centred in the row's height: a 72 high row leaves (72 - 56) / 2 = 8 above and below the
    // photo.
    return {row.left() + horizontalPadding, row.top() + (row.height() - photoSide) / 2, photoSide,
            photoSide};
}

void AnimalRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    const QRect row = option.rect;
    painter->save();

    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = option.state & QStyle::State_HasFocus;
    // Painted first, so that the translucent hover or focus layer tints the selection instead of
    // being hidden by it.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(row, scheme.secondaryContainer);
    }
    if (_openable && (hovered || focused)) {
        QColor layer = scheme.onSurface;
        // Focus wins when the row is also hovered; the two layers are not added up.
        layer.setAlphaF(focused ? 0.12F : 0.08F);
        painter->fillRect(row, layer);
    }

    const QString photoPath = index.data(AnimalListModel::PhotoPathRole).toString();
    // The device's pixel ratio goes along so that the thumbnail can suit the screen's resolution.
    // A null pixmap, for no path or no usable image, leads to the placeholder.
    const QPixmap photo =
        photoPath.isEmpty()
            ? QPixmap()
            : _thumbnails->thumbnail(photoPath, painter->device()->devicePixelRatioF());
    if (!photo.isNull()) {
        painter->drawPixmap(photoRect(row).topLeft(), photo);
    } else {
        // Rows without a photo (or whose photo cannot be shown) keep the column, so the names
        // stay aligned and no row looks broken.
        const QRectF box(photoRect(row));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(scheme.surfaceContainerHighest);
        painter->drawRoundedRect(box, 8, 8);
        const QRectF icon(box.center() - QPointF(12, 12), QSizeF(24, 24));
        Icons::paint(painter, Icons::Shape::PawPrints, icon, scheme.onSurfaceVariant);
    }

    // QRect::right() is the last pixel inside, hence the + 1: in a row starting at 0 the photo
    // covers 16 to 71 and the text starts at 88.
    const int textLeft = photoRect(row).right() + 1 + horizontalPadding;
    int textRight = row.right() - horizontalPadding;
    const QString coi = index.data(AnimalListModel::CoiRole).toString();
    if (!coi.isEmpty()) {
        const QFont coiFont = Typography::font(Typography::Role::BodyMedium);
        const int coiWidth = QFontMetrics(coiFont).horizontalAdvance(coi);
        painter->setFont(coiFont);
        painter->setPen(scheme.onSurfaceVariant);
        // In a row 400 wide from 0, textRight is 383; a text 80 wide then covers 304 to 383, and
        // textRight drops to 287, which leaves a gap of 16 before it.
        painter->drawText(QRect(textRight + 1 - coiWidth, row.top(), coiWidth, row.height()),
                          Qt::AlignRight | Qt::AlignVCenter, coi);
        textRight -= coiWidth + horizontalPadding;
    }
    const QRect textArea(textLeft, row.top(), textRight - textLeft + 1, row.height());
    const QFont titleFont = Typography::font(Typography::Role::BodyLarge);
    const QFont subtitleFont = Typography::font(Typography::Role::BodyMedium);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int linesHeight = titleMetrics.height() + subtitleMetrics.height();
    // The two lines are centred as one block: heights of 24 and 20 in a 72 high row start 14 below
    // its top.
    const int top = row.top() + (row.height() - linesHeight) / 2;

    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface);
    painter->drawText(QRect(textArea.left(), top, textArea.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                              Qt::ElideRight, textArea.width()));
    painter->setFont(subtitleFont);
    painter->setPen(scheme.onSurfaceVariant);
    painter->drawText(
        QRect(textArea.left(), top + titleMetrics.height(), textArea.width(),
              subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        subtitleMetrics.elidedText(index.data(AnimalListModel::SubtitleRole).toString(),
                                   Qt::ElideRight, textArea.width()));
    // Undoes the fonts, pens, brush and render hint set above, as the view goes on using the same
    // painter for other rows.
    painter->restore();
}

QSize AnimalRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height depends on neither the index nor the fonts, so the rows are equally high.
    return {option.rect.width(), rowHeight};
}
