/*
 * Turns the raw settings of two desktops into dark, light or unknown; what it does not recognise
 * gives nullopt rather than a guess.
 */
#include "system_appearance.h"

using namespace Qt::StringLiterals;

std::optional<bool> darkFromGnomeColorScheme(const QString &printed)
{
    QString value = printed.trimmed();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        value = value.mid(1, value.size() - 2);
    if (value == "prefer-dark"_L1)
        return true;
    if (value == "default"_L1 || value == "prefer-light"_L1)
        return false;
    return std::nullopt;
}

std::optional<bool> darkFromAppsUseLightTheme(const QVariant &value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!value.isValid() || !isNumber)
        return std::nullopt;
    return number == 0;
}
