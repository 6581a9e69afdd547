#include "system_fonts.h"

#include "system_font_files.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace {

// Qt reads the system's font list once and offers no call to read it again. Removing an
// application font makes it read the list again (and register the application's remaining
// fonts anew), so one is added and removed at once.
void rereadQtFontList()
{
    const int handle = QFontDatabase::addApplicationFont(installedFontFile());
    if (handle >= 0) {
        QFontDatabase::removeApplicationFont(handle);
    }
}

} // namespace

void reloadSystemFonts()
{
    if (!rescanSystemFonts()) {
        return;
    }
    rereadQtFontList();
    QEvent fontChange(QEvent::ApplicationFontChange);
    for (QWidget *widget : QApplication::allWidgets()) {
        QCoreApplication::sendEvent(widget, &fontChange);
    }
}
