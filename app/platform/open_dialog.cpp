#include "open_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>

QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QStringList nameFilters,
                                       bool allowMultiple)
{
    QPointer dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    dialog->open();

    const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted)
        co_return QStringList{};
    co_return dialog->selectedFiles();
}

QString imageNameFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QFileDialog::tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}
