#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// A value that a spreadsheet would run as a formula (it begins with "=", "+", "-", "@", a tab
// or a carriage return) gets a leading apostrophe, which spreadsheets show as text. A value
// that already begins with apostrophes before such a character gets one more, so that
// unguardCsvValue() gives every value back exactly.
QString guardCsvValue(const QString &value);
// Removes the apostrophe that guardCsvValue() added; any other value stays as it is.
QString unguardCsvValue(const QString &value);

// Appends one line of values (guarded, quoted where they hold the separator, a quote or a line
// break) ending in CRLF.
void appendCsvLine(QString &out, const QStringList &values, QChar separator);
