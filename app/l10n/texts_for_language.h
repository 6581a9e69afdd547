#pragma once

#include <QLocale>

// The texts of the current language (QLocale's default) among the four that the application
// speaks; English for any other.
template <typename Texts>
const Texts &textsForLanguage(const Texts &english, const Texts &spanish, const Texts &french,
                              const Texts &german)
{
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return spanish;
    case QLocale::French:
        return french;
    case QLocale::German:
        return german;
    default:
        return english;
    }
}
