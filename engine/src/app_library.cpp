/*
 * Turns a library path into the two functions that start the application, or throws with a
 * one-line reason. The path is checked first, then the library is loaded, then both symbols are
 * looked up, so the message names the earliest step that failed.
 */
#include "app_library.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

std::string describe(const QString &path, const QString &reason)
{
    QString line =
        QStringLiteral("cannot load the application library \"%1\": %2").arg(path, reason);
    // Folds line breaks and runs of blanks into single spaces, in the quoted path too.
    return line.simplified().toStdString();
}

AppLibraryError missingEntryPoint(const QString &path, const char *symbol)
{
    return AppLibraryError(
        describe(path, QStringLiteral("it has no entry point \"%1\"").arg(QLatin1String(symbol))));
}

} // namespace

AppEntryPoints loadAppLibrary(const QString &path)
{
    if (path.isEmpty()) {
        throw AppLibraryError("no application library was named");
    }
    if (!QFileInfo(path).isFile()) {
        throw AppLibraryError(describe(path, QStringLiteral("there is no such file")));
    }

    QLibrary library(path);
    // Set before load(), as the hint has no effect on a library that is already loaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        throw AppLibraryError(describe(path, library.errorString()));
    }

    const auto registerPlugins =
        reinterpret_cast<KvRegisterPluginsFunction>(library.resolve(kRegisterPluginsSymbol));
    const auto appMain = reinterpret_cast<KvAppMainFunction>(library.resolve(kAppMainSymbol));
    if (registerPlugins == nullptr) {
        throw missingEntryPoint(path, kRegisterPluginsSymbol);
    }
    if (appMain == nullptr) {
        throw missingEntryPoint(path, kAppMainSymbol);
    }
    return {registerPlugins, appMain};
}
