/*
 * Gives the localization object for English, whose localeName() is "en".
 */
#pragma once

#include "app_localizations.h"

class AppLocalizationsEn final : public AppLocalizations
{
public:
    AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}
};
