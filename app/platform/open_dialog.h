#pragma once

#include "file_filter.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Runs the system's open dialog without blocking the event loop and yields the chosen files
// (empty when cancelled). nameFilters as QFileDialog takes them ("Images (*.png)").
QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QStringList nameFilters,
                                       bool allowMultiple);

// The same dialog for one existing file, listing each filter under its own name.
QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QList<FileFilter> filters);
