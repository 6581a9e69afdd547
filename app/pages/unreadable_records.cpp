/*
 * Builds one sentence about skipped records, matching noun and verb to the count, then appends the
 * first error's text unchanged.
 */
#include "pages/unreadable_records.h"

#include "text/count_text.h"

QString unreadableText(qsizetype count, QStringView noun, QStringView nouns,
                       const QString &firstError)
{
    return QStringLiteral("%1 could not be read and %2 not listed.")
               .arg(countOf(count, noun, nouns), QStringView(count == 1 ? u"is" : u"are")) +
           QStringLiteral(" First error: ") + firstError;
}
