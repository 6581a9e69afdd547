#include "qt_application.h"

#include "program_folder.h"

#include <QApplication>

#include <cstdio>
#include <string>

QApplication *ensureQtApplication()
{
    if (auto *existing = QCoreApplication::instance()) {
        auto *application = qobject_cast<QApplication *>(existing);
        if (application == nullptr) {
            std::fprintf(stderr, "kestrova engine: the process runs an application object "
                                 "without widgets; the engine cannot start in it\n");
        }
        return application;
    }

    // The application object keeps references to argc and argv for its whole life. Only the
    // program name goes in: the entry-point arguments belong to the application library and
    // must not be read as options of the engine.
    static std::string programName = programFilePath().toStdString();
    static int argc = 1;
    static char *argv[] = {programName.data(), nullptr};

    // Created once and never deleted: objects of the application library (its worker thread,
    // coroutines still queued in the event loop) may outlive every engine object, and the
    // interface has no call that marks the end of the process's last use of the engine.
    auto *application = new QApplication(argc, argv);
    // The host decides what closing its window means (the closed callback).
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}
