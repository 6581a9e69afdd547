#include "pages/unreadable_records.h"

QString unreadableText(qsizetype count, QLatin1StringView noun, QLatin1StringView nouns,
                       const QString &firstError)
{
    return (count == 1 ? QStringLiteral("1 %1 could not be read and is not listed.").arg(noun)
                       : QStringLiteral("%1 %2 could not be read and are not listed.")
                             .arg(count)
                             .arg(nouns)) +
           QStringLiteral(" First error: ") + firstError;
}
