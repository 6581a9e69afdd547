#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

// The native open dialogs, served on Windows by the host's file-selection plugin.
class FileSelector
{
public:
    virtual ~FileSelector() = default;

    // The chosen files; empty when the user cancels.
    virtual QCoro::Task<QStringList> openFiles(QWidget *parent, QString title,
                                               QStringList nameFilters, bool allowMultiple) = 0;
};
