#pragma once

#include <QString>
#include <QStringList>

// The options of a drop-down custom field as the definition dialog takes them, one a line:
// the text is split at line feeds, each piece trimmed of white space (carriage returns
// included) and dropped when nothing is left. Order and repeats are kept.
QStringList parseDropdownOptions(const QString &text);

// The options one a line, as the dialog shows them again.
QString dropdownOptionsText(const QStringList &options);

// The first option that could not be stored: the options are kept joined by "|", so one that
// holds "|" would come back as two. Empty when every option can be stored.
QString firstUnstorableOption(const QStringList &options);
