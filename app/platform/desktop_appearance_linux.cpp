#include "system_appearance.h"

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

// Asked once at start-up and on a choice in the settings, so a desktop that does not answer
// must not hold the window for long.
constexpr int answerBoundMs = 500;

const QString schema = u"org.gnome.desktop.interface"_s;
const QString key = u"color-scheme"_s;

class GnomeAppearance final : public SystemAppearance
{
public:
    GnomeAppearance()
    {
        // gsettings prints a line for every change of the key until it is ended; where it or
        // the key is missing it ends at once and nothing is followed.
        connect(&m_monitor, &QProcess::readyReadStandardOutput, this, [this] {
            bool anyLine = false;
            while (m_monitor.canReadLine()) {
                m_monitor.readLine();
                anyLine = true;
            }
            if (anyLine)
                emit changed();
        });
        m_monitor.setStandardErrorFile(QProcess::nullDevice());
        // Ended with the program even when the program is killed.
        m_monitor.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_monitor.start(u"gsettings"_s, {u"monitor"_s, schema, key});
    }

    ~GnomeAppearance() override
    {
        m_monitor.kill();
        m_monitor.waitForFinished(answerBoundMs);
    }

    std::optional<bool> prefersDark() const override
    {
        QProcess gsettings;
        gsettings.start(u"gsettings"_s, {u"get"_s, schema, key});
        if (!gsettings.waitForFinished(answerBoundMs)) {
            gsettings.kill();
            gsettings.waitForFinished(answerBoundMs);
            return std::nullopt;
        }
        if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
            return std::nullopt;
        return darkFromGnomeColorScheme(QString::fromUtf8(gsettings.readAllStandardOutput()));
    }

private:
    QProcess m_monitor;
};

} // namespace

std::unique_ptr<SystemAppearance> desktopAppearance()
{
    return std::make_unique<GnomeAppearance>();
}
