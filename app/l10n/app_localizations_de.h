/*
 * Gives the localization object for German, whose localeName() is "de".
 */
#pragma once

#include "app_localizations.h"

class AppLocalizationsDe final : public AppLocalizations
{
public:
    AppLocalizationsDe() : AppLocalizations(QStringLiteral("de")) {}
};
