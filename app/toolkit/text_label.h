#pragma once

#include "toolkit/typography.h"

#include <QColor>
#include <QString>

class QLabel;

// A label of a list row or card: plain text (a name holding "<b>" is shown as typed), wrapped,
// in the given role and colour. A text too long for one line without a break in it is cut at
// the row's edge rather than pushing the row's buttons off the page.
QLabel *makeTextLabel(const QString &text, Typography::Role role, const QColor &color);
