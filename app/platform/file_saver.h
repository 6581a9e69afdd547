#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Chooses where to save a file through the system's save dialog.
class FileSaver
{
public:
    virtual ~FileSaver() = default;

    // Nothing when the user cancels. The dialog opens on suggestedPath (folder and name) and
    // asks before an existing file is replaced. nameFilters as QFileDialog takes them.
    virtual QCoro::Task<std::optional<QString>>
    saveFile(QWidget *parent, QString title, QString suggestedPath, QStringList nameFilters) = 0;
};
