/*
 * Turns the text of a drop-down's options into a list and back, so "Red\n\n Blue " gives Red and
 * Blue, and finds an option that the stored form would split.
 */
#include "dropdown_options.h"

QStringList parseDropdownOptions(const QString &text)
{
    QStringList options;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        const QString option = line.trimmed();
        if (!option.isEmpty())
            options.append(option);
    }
    return options;
}

QString dropdownOptionsText(const QStringList &options)
{
    return options.join(u'\n');
}

QString firstUnstorableOption(const QStringList &options)
{
    for (const QString &option : options) {
        if (option.contains(u'|'))
            return option;
    }
    return {};
}
