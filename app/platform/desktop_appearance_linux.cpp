#include "system_appearance.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Asked once at start-up and on a choice in the settings, so a desktop that does not answer
// must not hold the window for long.
constexpr int answerBoundMs = 500;

class GnomeAppearance final : public SystemAppearance
{
public:
    std::optional<bool> prefersDark() const override
    {
        QProcess gsettings;
        gsettings.start(u"gsettings"_s,
                        {u"get"_s, u"org.gnome.desktop.interface"_s, u"color-scheme"_s});
        if (!gsettings.waitForFinished(answerBoundMs)) {
            gsettings.kill();
            gsettings.waitForFinished(answerBoundMs);
            return std::nullopt;
        }
        if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
            return std::nullopt;
        return darkFromGnomeColorScheme(QString::fromUtf8(gsettings.readAllStandardOutput()));
    }
};

} // namespace

std::unique_ptr<SystemAppearance> desktopAppearance()
{
    return std::make_unique<GnomeAppearance>();
}
