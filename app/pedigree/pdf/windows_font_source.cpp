#include "font_source.h"

#include <QStandardPaths>

namespace pdf {

namespace {

struct Candidate
{
    const char *file;
    int index;
};

// Fonts that come with Windows, best first: Arial for European scripts, then the system fonts
// for Chinese, Japanese and Korean. Bold faces come first for bold text, then the normal ones.
constexpr Candidate boldCandidates[] = {{"arialbd.ttf", 0}, {"msyhbd.ttc", 0}, {"malgunbd.ttf", 0}};
constexpr Candidate normalCandidates[] = {{"arial.ttf", 0},    {"msyh.ttc", 0},
                                          {"msgothic.ttc", 0}, {"malgun.ttf", 0},
                                          {"simsun.ttc", 0},   {"seguisym.ttf", 0}};

class WindowsFontsFolder final : public FontSource
{
public:
    QList<FontFile> fontsFor(char32_t, FontWeight weight) override
    {
        QList<FontFile> found;
        const auto add = [&found](const Candidate &candidate, bool bold) {
            const QString path = QStandardPaths::locate(QStandardPaths::FontsLocation,
                                                        QLatin1String(candidate.file));
            if (!path.isEmpty()) {
                found.append({path, candidate.index, bold});
            }
        };
        if (weight == FontWeight::Bold) {
            for (const Candidate &candidate : boldCandidates) {
                add(candidate, true);
            }
        }
        for (const Candidate &candidate : normalCandidates) {
            add(candidate, false);
        }
        return found;
    }
};

} // namespace

std::shared_ptr<FontSource> installedFonts()
{
    return std::make_shared<WindowsFontsFolder>();
}

} // namespace pdf
