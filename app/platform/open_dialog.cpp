#include "open_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace {

QCoro::Task<QStringList> execute(QPointer<QFileDialog> dialog)
{
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();

    const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return QStringList{};
    const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList{};
    // Deleted only now: the answer arrives through a queued call to the dialog, which a dialog
    // that deletes itself on closing would take with it, leaving the caller waiting for good.
    dialog->deleteLater();
    co_return files;
}

// QFileDialog reads the patterns from the last parentheses of a filter and, with its details
// hidden, shows what stands before them: so a name that carries parentheses of its own
// ("Images (*.bmp,*.png)") is shown unchanged.
QString dialogNameFilter(const FileFilter &filter)
{
    return filter.name + QStringLiteral(" (") + filter.patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

} // namespace

QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QStringList nameFilters,
                                       bool allowMultiple)
{
    QPointer dialog = new QFileDialog(parent, title);
    dialog->setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    co_return co_await execute(dialog);
}

QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QList<FileFilter> filters)
{
    QPointer dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    QStringList nameFilters;
    for (const FileFilter &filter : filters)
        nameFilters << dialogNameFilter(filter);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    co_return co_await execute(dialog);
}
