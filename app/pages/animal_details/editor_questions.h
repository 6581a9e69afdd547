#pragma once

#include <QCoroTask>

class QWidget;

// The animal editor's questions before it lets go of something, over the window of `anchor`.
// Each is true only after its second button; its first ("Cancel", "Keep Editing") has the focus,
// so Enter, Escape and a click beside the dialog all keep what is there.

// Before a breed change deletes the animal's `storedValues` breed details.
QCoro::Task<bool> confirmBreedChange(QWidget *anchor, qsizetype storedValues);
// Before a changed form is closed without saving.
QCoro::Task<bool> confirmDiscard(QWidget *anchor);
