#include "qt_platform_options.h"

#include <QtGlobal>

std::vector<std::string> qtPlatformOptions()
{
    // A platform chosen explicitly (a test's offscreen one) is left alone.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return {};
    }
    // DirectWrite draws text as other programs of Windows 10 do (ClearType, colour fonts, fonts
    // installed for one user), where Qt 6.4's default GDI engine does not; under wine, GDI also
    // leaves the text of every text field undrawn.
    return {"-platform", "windows:fontengine=directwrite"};
}
