/*
 * Gives the localization object for French, whose localeName() is "fr".
 */
#pragma once

#include "app_localizations.h"

class AppLocalizationsFr final : public AppLocalizations
{
public:
    AppLocalizationsFr() : AppLocalizations(QStringLiteral("fr")) {}
};
