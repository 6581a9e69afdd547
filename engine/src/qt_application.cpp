#include "qt_application.h"

#include "program_folder.h"
#include "qt_platform_options.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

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
    // program name and the engine's own platform options go in: the entry-point arguments
    // belong to the application library and must not be read as options of the engine.
    static std::vector<std::string> arguments = [] {
        std::vector<std::string> list{programFilePath().toStdString()};
        for (const std::string &option : qtPlatformOptions()) {
            list.push_back(option);
        }
        return list;
    }();
    static std::vector<char *> argv = [] {
        std::vector<char *> pointers;
        for (std::string &argument : arguments) {
            pointers.push_back(argument.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }();
    static int argc = static_cast<int>(arguments.size());

    // Created once and never deleted: objects of the application library (its worker thread,
    // coroutines still queued in the event loop) may outlive every engine object, and the
    // interface has no call that marks the end of the process's last use of the engine.
    auto *application = new QApplication(argc, argv.data());
    // The host decides what closing its window means (the closed callback).
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}
