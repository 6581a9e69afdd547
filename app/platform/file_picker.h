#pragma once

#include "file_filter.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// Chooses one existing file from disk through the system's open dialog.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // Nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, QString title,
                                                         QList<FileFilter> filters) = 0;
};
