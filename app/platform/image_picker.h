#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Chooses one image file (jpg, jpeg, png, bmp, webp, gif, tif, tiff or apng); nothing when the
// user cancels.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;

    virtual QCoro::Task<std::optional<QString>> pickImage(QWidget *parent) = 0;
};
