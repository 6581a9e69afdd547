/*
 * Shows a photo by its path, with a placeholder until the picture is there. Setting a path asks
 * the thumbnails for the picture; their ready signal leads to photoRead, which settles the two
 * flags, and refresh then switches the placeholder and repaints. Drops do not change the box: it
 * emits the file's path and waits to be given a new one.
 */
#include "pages/animal_details/photo_box.h"

#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal cornerRadius = 12;
constexpr int placeholderIconSide = 48;

struct BoxColours
{
    QColor background;
    QColor border;
    QColor placeholderText;
};

// The fixed greys belong to the light look; on a dark surface they would glare as a white box,
// so there the scheme's quiet fill and outline take their place.
BoxColours boxColours()
{
    const ColorScheme &scheme = Theme::scheme();
    if (scheme.brightness == ColorScheme::Brightness::Dark)
        return {scheme.surfaceContainerHighest, scheme.outlineVariant, scheme.onSurfaceVariant};
    return {QColor(0xee, 0xee, 0xee), QColor(0xbd, 0xbd, 0xbd), QColor(0x75, 0x75, 0x75)};
}

// The label has no parent yet; adding it to the placeholder's layout gives it one.
QLabel *makeLabel(const QString &text, Typography::Role role, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(Typography::font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Inside a button the style sheet's colour would win over a palette.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// The one local file of a drag, when the image decoder reads files of its kind.
std::optional<QString> droppedImage(const QMimeData *data)
{
    // Two files at once, or a link to a web page, are turned down.
    if (!data || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().first().toLocalFile();
    // Lower case matches the decoder's list, so "IMG.JPG" is looked up as "jpg". Only the name is
    // examined; the content is not read here.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toUtf8();
    if (!QImageReader::supportedImageFormats().contains(suffix))
        return std::nullopt;
    return path;
}

} // namespace

PhotoBox::PhotoBox(QWidget *parent)
    : QAbstractButton(parent), m_thumbnails(side, cornerRadius), m_placeholder(new QWidget(this)),
      m_note(makeLabel(QStringLiteral("This photo cannot be shown"), Typography::Role::BodySmall,
                       Theme::scheme().error))
{
    setObjectName(QStringLiteral("photoBox"));
    // Must come before the placeholder takes its geometry from rect() below. As the size never
    // changes afterwards, setting that geometry once is enough.
    setFixedSize(side, side);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Photo"));

    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    // The pixel ratio keeps the icon sharp: at a ratio of 2 the 48 unit side is drawn with 96
    // pixels.
    icon->setPixmap(
        Icons::icon(Icons::Shape::AddPhoto, boxColours().placeholderText)
            .pixmap(QSize(placeholderIconSide, placeholderIconSide), devicePixelRatioF()));
    auto *text = makeLabel(QStringLiteral("Tap to add photo"), Typography::Role::BodyMedium,
                           boxColours().placeholderText);
    text->setObjectName(QStringLiteral("photoPlaceholderText"));
    m_note->setObjectName(QStringLiteral("photoNote"));
    m_note->hide();

    auto *layout = new QVBoxLayout(m_placeholder);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(text);
    layout->addWidget(m_note);
    layout->addStretch();
    m_placeholder->setGeometry(rect());
    // Clicks and drops on the placeholder belong to the box.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(&m_thumbnails, &PhotoThumbnails::ready, this, &PhotoBox::photoRead);
}

void PhotoBox::setPhotoPath(const std::optional<QString> &path)
{
    // Read afresh: a replaced photo must not wait behind the one it replaces.
    m_thumbnails.clear();
    m_path = path;
    m_hasPhoto = false;
    m_unreadable = false;
    if (m_path)
        currentPhoto();
    refresh();
}

bool PhotoBox::isShowingPhoto() const
{
    return m_hasPhoto;
}

QSize PhotoBox::sizeHint() const
{
    return {side, side};
}

QPixmap PhotoBox::currentPhoto()
{
    if (!m_path)
        return {};
    return m_thumbnails.thumbnail(*m_path, devicePixelRatioF());
}

void PhotoBox::photoRead(const QString &path)
{
    // A read begun for an earlier path can end after the path has changed or been removed; its
    // result must not alter the flags.
    if (m_path != path)
        return;
    // The read has ended, so a null pixmap now means that the file gave no picture.
    m_hasPhoto = !currentPhoto().isNull();
    m_unreadable = !m_hasPhoto;
    refresh();
}

// While a photo is being read both flags are false: the placeholder shows without the note. The
// note sits inside the placeholder, so it can appear only together with it.
void PhotoBox::refresh()
{
    m_placeholder->setVisible(!m_hasPhoto);
    m_note->setVisible(m_unreadable);
    update();
}

void PhotoBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path. Inset by half a unit, the 200 unit box runs from 0.5 to 199.5
    // and its 1 unit border fills the outermost row exactly; the 2 unit focus border needs an
    // inset of 1 for the same reason.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    const BoxColours colours = boxColours();
    painter.setBrush(colours.background);
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);
    // Drawn between fill and border so that the border stays visible over the photo. A null pixmap
    // leaves just the fill for this paint.
    if (m_hasPhoto) {
        const QPixmap photo = currentPhoto();
        if (!photo.isNull())
            painter.drawPixmap(0, 0, photo);
    }
    const bool focused = hasFocus();
    painter.setPen(QPen(focused ? Theme::scheme().primary : colours.border, focused ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(focused ? QRectF(rect()).adjusted(1, 1, -1, -1) : box, cornerRadius,
                            cornerRadius);
}

// Return and Enter are added here; other keys go to the base class, which handles Space.
void PhotoBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PhotoBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Unless the drag is accepted here, Qt sends the box no drop event.
    if (droppedImage(event->mimeData()))
        event->acceptProposedAction();
}

void PhotoBox::dropEvent(QDropEvent *event)
{
    const std::optional<QString> path = droppedImage(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    emit fileDropped(*path);
}
