#include "system_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The file of a font that the system has for family; empty when it has none.
QString fontFileFor(const QString &family)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(file));
}

// Qt reads the system's font list once and offers no call to read it again. Removing an
// application font makes it read the list again (and register the application's remaining
// fonts anew), so one is added and removed at once.
void rereadQtFontList()
{
    const int handle =
        QFontDatabase::addApplicationFont(fontFileFor(QApplication::font().family()));
    if (handle >= 0) {
        QFontDatabase::removeApplicationFont(handle);
    }
}

} // namespace

void reloadSystemFonts()
{
    // Read the font folders again even when their times look unchanged: fontconfig compares
    // them in whole seconds, and a font installed within the second of its last look would
    // stay unseen.
    if (!FcInitReinitialize()) {
        return;
    }
    rereadQtFontList();
    QEvent fontChange(QEvent::ApplicationFontChange);
    for (QWidget *widget : QApplication::allWidgets()) {
        QCoreApplication::sendEvent(widget, &fontChange);
    }
}
