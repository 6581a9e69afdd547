#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

// The application's localization object. Every text of the application's own pages is English
// in every language, so the implementations only tell which language was chosen; the chosen
// language translates the toolkit's built-in texts.
class AppLocalizations
{
public:
    virtual ~AppLocalizations() = default;

    QString localeName() const { return m_localeName; }

    // English, Spanish, French, German: the order in which languages are matched.
    static QList<QLocale> supportedLocales();

    // The first of the user's preferred languages (as QLocale::uiLanguages() lists them) that
    // is supported, or English when none is.
    static QLocale resolveLocale(const QStringList &preferredLanguages);

protected:
    explicit AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}

private:
    QString m_localeName;
};

// Loads the localizations for the languages that AppLocalizations supports.
class AppLocalizationsDelegate
{
public:
    bool isSupported(const QLocale &locale) const;
    std::unique_ptr<AppLocalizations> load(const QLocale &locale) const;
    bool shouldReload() const { return false; }
};

// Throws std::invalid_argument naming the locale when its language is not supported.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);
