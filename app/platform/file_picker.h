#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Chooses a file from disk through the system's open dialog.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // Nothing when the user cancels. nameFilters as QFileDialog takes them ("Images (*.png)").
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, QString title,
                                                         QStringList nameFilters) = 0;
};
