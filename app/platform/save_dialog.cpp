/*
 * Shows a save dialog with open() and suspends until its finished signal, so the event loop keeps
 * running meanwhile.
 */
#include "save_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

QCoro::Task<std::optional<QString>> runSaveDialog(QWidget *parent, QString title,
                                                  QString suggestedPath, QStringList nameFilters)
{
    QPointer dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    // Fills in the name and, when the path has a folder, moves the dialog there.
    dialog->selectFile(suggestedPath);
    dialog->open();

    const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
