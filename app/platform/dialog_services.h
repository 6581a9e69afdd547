#pragma once

#include "file_picker.h"
#include "file_saver.h"
#include "file_selector.h"
#include "image_picker.h"

// The dialog-based services of desktop platforms, all served by the system's open dialog.

class DialogFilePicker final : public FilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, QString title,
                                                 QList<FileFilter> filters) override;
};

class DialogFileSelector final : public FileSelector
{
public:
    QCoro::Task<QStringList> openFiles(QWidget *parent, QString title, QStringList nameFilters,
                                       bool allowMultiple) override;
};

// On desktop platforms images are picked with the open dialog, offering one filter "Images".
class DialogImagePicker final : public ImagePicker
{
public:
    QCoro::Task<std::optional<QString>> pickImage(QWidget *parent) override;
};

class DialogFileSaver final : public FileSaver
{
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title,
                                                 QString suggestedPath,
                                                 QStringList nameFilters) override;
};
