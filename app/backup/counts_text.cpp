/*
 * Joins four of a register's counts into one comma-separated line, each with the singular or
 * plural word for its number.
 */
#include "backup/counts_text.h"

#include "text/count_text.h"

QString countsText(const RegisterCounts &counts)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(countOf(counts.animals, u"animal", u"animals"),
             countOf(counts.breeds, u"breed", u"breeds"),
             countOf(counts.customFields, u"custom field", u"custom fields"),
             countOf(counts.customFieldValues, u"custom field value", u"custom field values"));
}
