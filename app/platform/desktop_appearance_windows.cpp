/*
 * Reads the light-theme switch for apps from the user's registry and reports when it may have
 * changed. An event handle links the two sides: the registry signals it, and the notifier turns
 * that signal into changed() on the event loop. Where the key or the event cannot be had, nothing
 * is followed, but prefersDark() still works because it reads the registry by itself.
 */
#include "system_appearance.h"

#include <QSettings>
#include <QWinEventNotifier>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

constexpr wchar_t personalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

class PersonalizeAppearance final : public SystemAppearance
{
public:
    PersonalizeAppearance()
    {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, KEY_NOTIFY, &m_key) !=
            ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        // Auto-reset and unsignalled at first, so each signal wakes the notifier once and needs no
        // reset by hand.
        m_changeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (m_changeEvent == nullptr)
            return;
        m_notifier.setHandle(m_changeEvent);
        // The registry signals a change once per request, so each signal asks for the next.
        connect(&m_notifier, &QWinEventNotifier::activated, this, [this] {
            // Renewed before changed() goes out, so a change made while the receivers run is
            // signalled too.
            askForNextChange();
            emit changed();
        });
        if (askForNextChange())
            m_notifier.setEnabled(true);
    }

    ~PersonalizeAppearance() override
    {
        // Closing the key signals the event, so the notifier is turned off before either handle
        // goes.
        m_notifier.setEnabled(false);
        if (m_key != nullptr)
            RegCloseKey(m_key);
        if (m_changeEvent != nullptr)
            CloseHandle(m_changeEvent);
    }

    std::optional<bool> prefersDark() const override
    {
        const QSettings personalize(
            u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s,
            QSettings::NativeFormat);
        return darkFromAppsUseLightTheme(personalize.value(u"AppsUseLightTheme"_s));
    }

private:
    bool askForNextChange()
    {
        // Returns at once and signals the event later; only values of this key count, not those of
        // its subkeys.
        return RegNotifyChangeKeyValue(m_key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, m_changeEvent,
                                       TRUE) == ERROR_SUCCESS;
    }

    HKEY m_key = nullptr;
    HANDLE m_changeEvent = nullptr;
    QWinEventNotifier m_notifier;
};

} // namespace

std::unique_ptr<SystemAppearance> desktopAppearance()
{
    return std::make_unique<PersonalizeAppearance>();
}
