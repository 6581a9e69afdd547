/*
 * Opens a local file through its file URL; a refusal reaches the caller when it awaits the task.
 */
#include "desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include <stdexcept>

QCoro::Task<> DesktopFileOpener::openFile(QString path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        throw std::runtime_error(
            QStringLiteral("The system could not open \"%1\"").arg(path).toStdString());
    }
    co_return;
}
