// The Linux host exactly as it starts for the user, with one line on standard output, "first
// frame", when its window is shown: the host shows it from the engine's first-frame callback.
#include "command_line.h"
#include "engine_window.h"
#include "project_description.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <utility>

namespace {

class RevealReporter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevealReporter)

public:
    RevealReporter() = default;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            std::puts("first frame");
            std::fflush(stdout);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");

    ProjectDescription project = ProjectDescription::forDataFolder("data");
    project.entrypointArguments = commandLineArguments(argc, argv);

    EngineWindow window(std::move(project));
    if (!window.openWindow("Kestrova", {10, 10}, {1280, 720})) {
        return 1;
    }
    RevealReporter reporter;
    QCoreApplication::instance()->installEventFilter(&reporter);
    window.setQuitWhenClosed(true);
    return KvRunMessageLoop();
}

#include "startup_probe.moc"
