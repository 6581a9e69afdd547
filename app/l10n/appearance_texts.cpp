/*
 * Holds the appearance wordings as one constant per language and leaves the choice among them to
 * textsForLanguage().
 */
#include "l10n/appearance_texts.h"

#include "l10n/texts_for_language.h"

using namespace Qt::StringLiterals;

namespace {

const AppearanceTexts english{
    .heading = u"Appearance"_s,
    .system = u"System"_s,
    .light = u"Light"_s,
    .dark = u"Dark"_s,
};

const AppearanceTexts spanish{
    .heading = u"Apariencia"_s,
    .system = u"Sistema"_s,
    .light = u"Claro"_s,
    .dark = u"Oscuro"_s,
};

const AppearanceTexts french{
    .heading = u"Apparence"_s,
    .system = u"Système"_s,
    .light = u"Clair"_s,
    .dark = u"Sombre"_s,
};

const AppearanceTexts german{
    .heading = u"Darstellung"_s,
    .system = u"System"_s,
    .light = u"Hell"_s,
    .dark = u"Dunkel"_s,
};

} // namespace

const AppearanceTexts &AppearanceTexts::current()
{
    // The four arguments share one type, so a swapped pair would still compile; the order is
    // English, Spanish, French, German.
    return textsForLanguage(english, spanish, french, german);
}
