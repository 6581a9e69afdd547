/*
 * Matches codes exactly; an empty or upper-case one gives "Unknown".
 */
#include "sex_label.h"

QString sexLabel(const QString &code)
{
    if (code == u"m")
        return QStringLiteral("Male");
    if (code == u"f")
        return QStringLiteral("Female");
    return QStringLiteral("Unknown");
}
