/*
 * Gives the localization object for Spanish, whose localeName() is "es".
 */
#pragma once

#include "app_localizations.h"

class AppLocalizationsEs final : public AppLocalizations
{
public:
    AppLocalizationsEs() : AppLocalizations(QStringLiteral("es")) {}
};
