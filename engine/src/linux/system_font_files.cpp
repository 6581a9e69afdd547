#include "system_font_files.h"

#include <QApplication>
#include <QFont>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

bool rescanSystemFonts()
{
    // Read the font folders again even when their times look unchanged: fontconfig compares
    // them in whole seconds, and a font installed within the second of its last look would
    // stay unseen.
    return FcInitReinitialize();
}

QString installedFontFile()
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(
        pattern.get(), FC_FAMILY,
        reinterpret_cast<const FcChar8 *>(QApplication::font().family().toUtf8().constData()));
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
