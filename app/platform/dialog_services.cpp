/*
 * Adapts the picker interfaces to the shared open and save dialogs. Each method awaits one dialog;
 * where a single file is wanted, the dialog's list is cut to its first entry, and an empty list,
 * which stands for a cancelled dialog, becomes nullopt.
 */
#include "dialog_services.h"

#include "open_dialog.h"
#include "save_dialog.h"

#include <QObject>

namespace {

QList<FileFilter> imageFilters()
{
    QStringList patterns;
    // Gives one pattern per extension, "jpg" becoming "*.jpg", all gathered under a single filter.
    for (const char *extension :
         {"jpg", "jpeg", "png", "bmp", "webp", "gif", "tif", "tiff", "apng"})
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    return {FileFilter{QStringLiteral("Images"), patterns}};
}

std::optional<QString> firstOf(const QStringList &files)
{
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

QCoro::Task<std::optional<QString>> DialogFilePicker::pickFile(QWidget *parent, QString title,
                                                               QList<FileFilter> filters)
{
    // The FileFilter list selects the overload of runOpenDialog() that lets the user choose one
    // file only.
    co_return firstOf(co_await runOpenDialog(parent, title, filters));
}

QCoro::Task<QStringList> DialogFileSelector::openFiles(QWidget *parent, QString title,
                                                       QStringList nameFilters, bool allowMultiple)
{
    // The list is passed on whole, so cancelling gives an empty list here and not nullopt.
    co_return co_await runOpenDialog(parent, title, nameFilters, allowMultiple);
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pickImage(QWidget *parent)
{
    co_return firstOf(co_await runOpenDialog(parent, QObject::tr("Select image"), imageFilters()));
}

QCoro::Task<std::optional<QString>> DialogFileSaver::saveFile(QWidget *parent, QString title,
                                                              QString suggestedPath,
                                                              QStringList nameFilters)
{
    co_return co_await runSaveDialog(parent, title, suggestedPath, nameFilters);
}
