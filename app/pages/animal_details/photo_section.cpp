/*
 * Lets the user choose, drop or remove a photo. The gallery, the file browser and a drop all end
 * in useImage, which copies the file into the photo folder and then makes the copy the current
 * photo. After construction every change of the path goes through setPhotoPath, which keeps the
 * box, the remove button and the listeners in step.
 */
#include "pages/animal_details/photo_section.h"

#include "database/off_thread.h"
#include "pages/animal_details/photo_box.h"
#include "platform/file_picker.h"
#include "platform/image_picker.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/icons.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/page_work.h"
#include "toolkit/theme.h"
#include "toolkit/transient_messages.h"

#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The values travel as ints through the dialog's entries and are compared as ints when the answer
// arrives.
enum class ImageSource
{
    Gallery,
    Files,
};

QList<FileFilter> browsedImageFilters()
{
    return {FileFilter{QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"),
                       {QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.jpeg"),
                        QStringLiteral("*.jpg"), QStringLiteral("*.png")}}};
}

// Being thrown inside a coroutine, the exception reaches whoever awaits the task; that is how
// useChosen can have it reported like any other failed pick.
QCoro::Task<std::optional<QString>> pickFromGallery(QWidget *parent)
{
    ImagePicker *picker = PlatformServices::imagePicker();
    if (!picker)
        throw std::runtime_error("no image picker is available");
    co_return co_await picker->pickImage(parent);
}

QCoro::Task<std::optional<QString>> pickFromFiles(QWidget *parent)
{
    FilePicker *picker = PlatformServices::filePicker();
    if (!picker)
        throw std::runtime_error("no file picker is available");
    co_return co_await picker->pickFile(parent, QStringLiteral("Select Image"),
                                        browsedImageFilters());
}

// The folder and the name are settled on the calling thread, and the worker gets copies of both,
// so it touches neither the platform service nor the clock.
QCoro::Task<QString> copyIntoPhotos(QString source, PhotoClock clock)
{
    StandardFolders *folders = PlatformServices::standardFolders();
    const QString documents = folders ? folders->documentsFolder() : QString();
    const PhotoCopyName name = PhotoCopyName::forSource(source, clock);
    // A camera's photo runs to tens of megabytes: copied here it would freeze the window.
    auto copied = offThread(
        [source, documents, name] { return copyIntoPhotoFolder(source, documents, name); });
    co_return co_await std::move(copied);
}

} // namespace

PhotoSection::PhotoSection(std::optional<QString> photoPath, QWidget *parent)
    : QWidget(parent), _photoPath(std::move(photoPath)),
      m_clock([] { return std::chrono::system_clock::now(); }), m_box(new PhotoBox),
      m_removeButton(new Button(QStringLiteral("Remove Photo"), Button::Kind::Text))
{
    setObjectName(QStringLiteral("photoSection"));
    m_removeButton->setObjectName(QStringLiteral("removePhotoButton"));
    m_removeButton->setIcon(Icons::icon(Icons::Shape::Delete, Theme::scheme().primary));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_box, 0, Qt::AlignHCenter);
    layout->addWidget(m_removeButton, 0, Qt::AlignHCenter);

    connect(m_box, &QAbstractButton::clicked, this, &PhotoSection::_showImageSourceDialog);
    connect(m_box, &PhotoBox::fileDropped, this, [this](const QString &path) {
        runDetached(useImage(path), QStringLiteral("Keeping a dropped photo"));
    });
    // Forgets the path only; the copied file is not deleted here.
    connect(m_removeButton, &QAbstractButton::clicked, this,
            [this] { setPhotoPath(std::nullopt); });

    // Set directly instead of through setPhotoPath, so showing the photo the section starts with
    // does not count as a change and emits no signal.
    m_box->setPhotoPath(_photoPath);
    m_removeButton->setVisible(_photoPath.has_value());
}

// Each save passes on the clock held at that moment, so a new one applies to the copies started
// after this call.
void PhotoSection::setClock(PhotoClock clock)
{
    m_clock = std::move(clock);
}

void PhotoSection::_showImageSourceDialog()
{
    runDetached(chooseImageSource(), QStringLiteral("Choosing a photo"));
}

QCoro::Task<> PhotoSection::chooseImageSource()
{
    QPointer self(this);
    auto *dialog = new ModalDialog(this);
    dialog->setTitle(QStringLiteral("Choose Image Source"));
    const QColor iconColor = Theme::scheme().onSurfaceVariant;
    dialog->addEntry(Icons::icon(Icons::Shape::Photo, iconColor),
                     QStringLiteral("Choose from Gallery"), {},
                     QVariant::fromValue(int(ImageSource::Gallery)));
    dialog->addEntry(Icons::icon(Icons::Shape::Folder, iconColor), QStringLiteral("Browse Files"),
                     {}, QVariant::fromValue(int(ImageSource::Files)));
    const std::optional<QVariant> answer = co_await dialog->exec();
    // The section may be gone by the time the dialog closes, so self is tested before any member
    // is called.
    if (!self || !answer)
        co_return;
    // Files is the only other value the entries carry, so it needs no test.
    if (answer->toInt() == int(ImageSource::Gallery))
        co_await _pickImage();
    else
        co_await _pickImageFromFiles();
}

QCoro::Task<> PhotoSection::_pickImage()
{
    return useChosen(pickFromGallery(this));
}

QCoro::Task<> PhotoSection::_pickImageFromFiles()
{
    return useChosen(pickFromFiles(this));
}

QCoro::Task<> PhotoSection::useChosen(QCoro::Task<std::optional<QString>> pick)
{
    auto picked = whileBusy(this, QStringLiteral("Error picking image: "), std::move(pick));
    // Two levels of optional: the outer one comes from whileBusy and is empty when the work gave
    // no result, the inner one comes from the picker and is empty when nothing was chosen. Only
    // with both set is there a path to use.
    const std::optional<std::optional<QString>> chosen = co_await std::move(picked);
    if (chosen && *chosen)
        co_await useImage(**chosen);
}

// Dropped files enter here directly, without a picker. The current photo stays until the copy is
// finished, so a failed copy changes nothing on the page.
QCoro::Task<> PhotoSection::useImage(QString source)
{
    QPointer self(this);
    const std::optional<QString> copy = co_await _saveImageToAppStorage(source);
    // The path kept is that of the copy, so the photo still shows after the user moves or deletes
    // the source.
    if (self && copy)
        setPhotoPath(*copy);
}

QCoro::Task<std::optional<QString>> PhotoSection::_saveImageToAppStorage(QString source)
{
    return whileBusy(this, QStringLiteral("Error saving image: "), copyIntoPhotos(source, m_clock));
}

// The signal comes last, so a listener that reads the path finds the new one and the box already
// updated. Without a path the box returns to its placeholder and the remove button disappears.
void PhotoSection::setPhotoPath(std::optional<QString> path)
{
    _photoPath = std::move(path);
    m_box->setPhotoPath(_photoPath);
    m_removeButton->setVisible(_photoPath.has_value());
    emit photoPathChanged();
}
