#pragma once

#include "pages/animal_details/photo_storage.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class Button;
class PhotoBox;

// The animal's photo in the editor: the box that shows it and opens the choice of a new one, and
// "Remove Photo" while there is one. A chosen image is copied at once into the photo folder, and
// the copy's path becomes the section's photo path; the row gets it when the animal is saved.
class PhotoSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoSection)

public:
    // Shows the photo at photoPath, or none.
    explicit PhotoSection(std::optional<QString> photoPath, QWidget *parent = nullptr);

    // The photo of the animal as the section shows it, saved or not.
    std::optional<QString> photoPath() const { return _photoPath; }

    // Copies are named by this clock from now on (the system clock unless set).
    void setClock(PhotoClock clock);

    // Offers "Choose from Gallery" and "Browse Files" in a dialog and runs the one chosen.
    void _showImageSourceDialog();
    QCoro::Task<> _pickImage();
    QCoro::Task<> _pickImageFromFiles();
    // The path of the copy, or nothing after a failure, which it has reported itself.
    QCoro::Task<std::optional<QString>> _saveImageToAppStorage(QString source);

signals:
    // photoPath() has changed.
    void photoPathChanged();

private:
    QCoro::Task<> chooseImageSource();
    // Uses the image that pick yields, if any; a failed pick is reported.
    QCoro::Task<> useChosen(QCoro::Task<std::optional<QString>> pick);
    QCoro::Task<> useImage(QString source);
    void setPhotoPath(std::optional<QString> path);

    std::optional<QString> _photoPath;
    PhotoClock m_clock;
    PhotoBox *m_box;
    Button *m_removeButton;
};
