/*
 * Writes values as CSV lines that spreadsheets do not run as formulas. appendCsvLine guards each
 * value first and then quotes the guarded form, while unguardCsvValue undoes the guard for values
 * read back. Both directions rest on isGuardable, so a change to its rule must keep them inverse.
 */
#include "csv/csv_writer.h"

namespace {

bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Whether the value is apostrophes (at least `apostrophes` of them) followed by a character
// that starts a formula.
bool isGuardable(const QString &value, qsizetype apostrophes)
{
    qsizetype at = 0;
    while (at < value.size() && value[at] == u'\'')
        ++at;
    return at >= apostrophes && at < value.size() && startsFormula(value[at]);
}

} // namespace

QString guardCsvValue(const QString &value)
{
    // "=1" becomes "'=1" and "'=1" becomes "''=1", while "'abc" stays as it is in both directions.
    return isGuardable(value, 0) ? u'\'' + value : value;
}

QString unguardCsvValue(const QString &value)
{
    return isGuardable(value, 1) ? value.sliced(1) : value;
}

void appendCsvLine(QString &out, const QStringList &values, QChar separator)
{
    bool first = true;
    for (const QString &raw : values) {
        if (!first)
            out += separator;
        first = false;
        const QString value = guardCsvValue(raw);
        const bool quoted = value.contains(separator) || value.contains(u'"') ||
                            value.contains(u'\n') || value.contains(u'\r');
        if (!quoted) {
            out += value;
            continue;
        }
        out += u'"';
        for (const QChar c : value) {
            // Quotes inside are doubled: a"b is written as "a""b".
            if (c == u'"')
                out += u'"';
            out += c;
        }
        out += u'"';
    }
    out += u"\r\n";
}
