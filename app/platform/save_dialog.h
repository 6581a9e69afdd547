#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Runs the system's save dialog without blocking the event loop and yields the chosen path
// (nothing when cancelled).
QCoro::Task<std::optional<QString>> runSaveDialog(QWidget *parent, QString title,
                                                  QString suggestedPath, QStringList nameFilters);
