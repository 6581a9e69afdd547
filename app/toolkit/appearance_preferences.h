#pragma once

#include <QString>

#include <memory>

class QSettings;

// Whether the window follows the desktop's light or dark setting or keeps one of its own.
enum class Appearance
{
    System,
    Light,
    Dark
};

// The appearance the user chose, kept in the application's settings on this computer (or, for
// tests, in a file of their own).
class AppearancePreferences
{
public:
    // The user's own settings.
    static AppearancePreferences forUser();
    // Settings kept in an INI file at path instead.
    static AppearancePreferences inFile(const QString &path);

    // Light where nothing, or something no page offers, is stored: the window stays light, as it
    // always was, until the user chooses to follow the system or to go dark.
    Appearance appearance() const;
    void setAppearance(Appearance appearance) const;

private:
    explicit AppearancePreferences(QString file);
    std::unique_ptr<QSettings> open() const;

    QString m_file; // empty for the user's own settings
};
