#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// Whether the desktop asks programs for dark windows.
class SystemAppearance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemAppearance)

public:
    SystemAppearance() = default;

    // True for dark, false for light, nothing where the setting cannot be read.
    virtual std::optional<bool> prefersDark() const = 0;

signals:
    // The desktop's setting may have changed; prefersDark() tells how. Emitted on the thread
    // this object lives in, where the desktop lets a program follow its setting.
    void changed() const;
};

// The desktop's own setting: the colour scheme of GNOME-like desktops on Linux, the apps' light
// theme switch on Windows.
std::unique_ptr<SystemAppearance> desktopAppearance();

// What `gsettings get org.gnome.desktop.interface color-scheme` printed.
std::optional<bool> darkFromGnomeColorScheme(const QString &printed);
// The registry's AppsUseLightTheme: 0 asks for dark apps, any other number for light ones.
std::optional<bool> darkFromAppsUseLightTheme(const QVariant &value);
