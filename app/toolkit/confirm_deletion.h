#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Asks before a deletion, over the window of `anchor`: a dialog with `title`, `text` and the
// buttons "Cancel" and, in red, "Delete". True only after "Delete"; "Cancel", a click beside the
// dialog and Escape all mean no.
QCoro::Task<bool> confirmDeletion(QWidget *anchor, const QString &title, const QString &text);
