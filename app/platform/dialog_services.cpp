#include "dialog_services.h"

#include "open_dialog.h"
#include "save_dialog.h"

#include <QObject>

namespace {

std::optional<QString> firstOf(const QStringList &files)
{
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

QCoro::Task<std::optional<QString>> DialogFilePicker::pickFile(QWidget *parent, QString title,
                                                               QStringList nameFilters)
{
    co_return firstOf(co_await runOpenDialog(parent, title, nameFilters, false));
}

QCoro::Task<QStringList> DialogFileSelector::openFiles(QWidget *parent, QString title,
                                                       QStringList nameFilters, bool allowMultiple)
{
    co_return co_await runOpenDialog(parent, title, nameFilters, allowMultiple);
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pickImage(QWidget *parent)
{
    const QStringList filters{imageNameFilter()};
    co_return firstOf(co_await runOpenDialog(parent, QObject::tr("Select image"), filters, false));
}

QCoro::Task<std::optional<QString>> DialogFileSaver::saveFile(QWidget *parent, QString title,
                                                              QString suggestedPath,
                                                              QStringList nameFilters)
{
    co_return co_await runSaveDialog(parent, title, suggestedPath, nameFilters);
}
