/*
 * Keeps the appearance as a word under one settings key. Each read or write opens a temporary
 * QSettings, destroyed at the end of the statement, which writes out a pending change.
 */
#include "appearance_preferences.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString appearanceKey = u"appearance/theme"_s;

// These words are the stored format: after changing one, settings saved with the old word would
// read as Light.
QString appearanceName(Appearance appearance)
{
    switch (appearance) {
    case Appearance::Light:
        return u"light"_s;
    case Appearance::Dark:
        return u"dark"_s;
    case Appearance::System:
        break;
    }
    return u"system"_s;
}

} // namespace

AppearancePreferences::AppearancePreferences(QString file) : m_file(std::move(file))
{}

AppearancePreferences AppearancePreferences::forUser()
{
    return AppearancePreferences(QString());
}

AppearancePreferences AppearancePreferences::inFile(const QString &path)
{
    return AppearancePreferences(path);
}

std::unique_ptr<QSettings> AppearancePreferences::open() const
{
    if (m_file.isEmpty())
        return std::make_unique<QSettings>(u"Kestrova"_s, u"Kestrova"_s);
    return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
}

Appearance AppearancePreferences::appearance() const
{
    const QString stored = open()->value(appearanceKey).toString();
    // Light needs no comparison, being the result for whatever matches neither word. The
    // comparison is case-sensitive, so "Dark" also gives Light.
    for (const Appearance appearance : {Appearance::System, Appearance::Dark}) {
        if (stored == appearanceName(appearance))
            return appearance;
    }
    return Appearance::Light;
}

void AppearancePreferences::setAppearance(Appearance appearance) const
{
    open()->setValue(appearanceKey, appearanceName(appearance));
}
