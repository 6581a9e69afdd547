#pragma once

#include "toolkit/typography.h"

#include <QColor>
#include <QString>

class QLabel;

// A label of a list row or card: plain text (a name holding "<b>" is shown as typed), wrapped,
// in the given role and colour. A text too long for one line without a break in it is cut at
// the row's edge rather than pushing the row's buttons off the page.
QLabel *makeTextLabel(const QString &text, Typography::Role role, const QColor &color);

// A label of a page's figures and their captions: plain text in the given role, in the colour it
// inherits, wrapped unless it must stay beside its value; found by objectName when one is given.
QLabel *makePlainLabel(const QString &text, Typography::Role role, const QString &objectName = {},
                       bool wrapped = true);
