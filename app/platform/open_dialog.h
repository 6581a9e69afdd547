#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

// Runs the system's open dialog without blocking the event loop and yields the chosen files
// (empty when cancelled).
QCoro::Task<QStringList> runOpenDialog(QWidget *parent, QString title, QStringList nameFilters,
                                       bool allowMultiple);

// A name filter that accepts every image format this build can decode.
QString imageNameFilter();
