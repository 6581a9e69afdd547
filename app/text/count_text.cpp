/*
 * Both overloads write the number their own way and share one helper for the noun, which is
 * singular for a count of exactly 1, so 0 takes the plural.
 */
#include "text/count_text.h"

namespace {

QString joined(const QString &number, qsizetype count, QStringView one, QStringView many)
{
    QString text = number;
    text += QLatin1Char(' ');
    text += count == 1 ? one : many;
    return text;
}

} // namespace

QString countOf(qsizetype count, QStringView one, QStringView many)
{
    return joined(QString::number(count), count, one, many);
}

QString countOf(qsizetype count, QStringView one, QStringView many, const QLocale &locale)
{
    return joined(locale.toString(count), count, one, many);
}
