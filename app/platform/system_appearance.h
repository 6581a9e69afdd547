#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// Whether the desktop asks programs for dark windows.
class SystemAppearance
{
public:
    virtual ~SystemAppearance() = default;

    // True for dark, false for light, nothing where the setting cannot be read.
    virtual std::optional<bool> prefersDark() const = 0;
};

// The desktop's own setting: the colour scheme of GNOME-like desktops on Linux, the apps' light
// theme switch on Windows.
std::unique_ptr<SystemAppearance> desktopAppearance();

// What `gsettings get org.gnome.desktop.interface color-scheme` printed.
std::optional<bool> darkFromGnomeColorScheme(const QString &printed);
// The registry's AppsUseLightTheme: 0 asks for dark apps, any other number for light ones.
std::optional<bool> darkFromAppsUseLightTheme(const QVariant &value);
