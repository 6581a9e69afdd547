/*
 * Matches the user's languages against the four supported ones and creates the localization object
 * for the one chosen. Only the language is compared, so a region such as the one in "de_AT" makes
 * no difference. A new language has to be added to supportedLocales(), isSupported() and
 * lookupAppLocalizations() alike, since each holds its own list.
 */
#include "app_localizations.h"

#include "app_localizations_de.h"
#include "app_localizations_en.h"
#include "app_localizations_es.h"
#include "app_localizations_fr.h"

#include <stdexcept>

namespace {

// QLocale normalises deprecated codes (for example "iw" to Hebrew) when it parses a name.
QString languageCode(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language());
}

} // namespace

QList<QLocale> AppLocalizations::supportedLocales()
{
    return {QLocale(QLocale::English), QLocale(QLocale::Spanish), QLocale(QLocale::French),
            QLocale(QLocale::German)};
}

QLocale AppLocalizations::resolveLocale(const QStringList &preferredLanguages)
{
    const QList<QLocale> supported = supportedLocales();
    // The user's order decides, not that of supportedLocales(): "it", "fr_CA", "en" passes over
    // Italian and returns the French entry.
    for (const QString &name : preferredLanguages) {
        const QLocale preferred(name);
        for (const QLocale &locale : supported) {
            if (preferred.language() == locale.language())
                return locale;
        }
    }
    // English, because supportedLocales() lists it first; reordering that list would change the
    // fallback.
    return supported.first();
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) const
{
    static const QStringList codes{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
                                   QStringLiteral("fr")};
    return codes.contains(languageCode(locale));
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const QLocale &locale) const
{
    // Throws for an unsupported language, so isSupported() is the check to make beforehand.
    return lookupAppLocalizations(locale);
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)
{
    const QString code = languageCode(locale);
    if (code == QLatin1String("de"))
        return std::make_unique<AppLocalizationsDe>();
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("es"))
        return std::make_unique<AppLocalizationsEs>();
    if (code == QLatin1String("fr"))
        return std::make_unique<AppLocalizationsFr>();
    throw std::invalid_argument(
        QStringLiteral("AppLocalizations cannot be loaded for the unsupported locale \"%1\": "
                       "Kestrova supports only the languages de, en, es and fr.")
            .arg(locale.name())
            .toStdString());
}
