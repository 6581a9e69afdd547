// The two entry points through which the engine starts the application library.
#include "main/start_up.h"
#include "platform/platform_services.h"

#include "kestrova/app_entry.h"

#include <QTextStream>

extern "C" Q_DECL_EXPORT void kestrova_register_plugins()
{
    QTextStream diagnostics(stdout);
    registerPlugins(defaultPluginBindings(), diagnostics);
}

// The application reads no command-line arguments.
extern "C" Q_DECL_EXPORT void kestrova_main(AppHost *host, int, const char *const *)
{
    startApplication(*host);
}
