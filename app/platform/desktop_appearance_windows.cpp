#include "system_appearance.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

class PersonalizeAppearance final : public SystemAppearance
{
public:
    std::optional<bool> prefersDark() const override
    {
        const QSettings personalize(
            u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s,
            QSettings::NativeFormat);
        return darkFromAppsUseLightTheme(personalize.value(u"AppsUseLightTheme"_s));
    }
};

} // namespace

std::unique_ptr<SystemAppearance> desktopAppearance()
{
    return std::make_unique<PersonalizeAppearance>();
}
