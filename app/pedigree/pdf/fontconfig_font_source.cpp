/*
 * Answers which installed font files may show a character by querying fontconfig. The costly step,
 * sorting every installed font by closeness to one preferred face, runs on the first request for a
 * weight, and its result is kept until the source is destroyed. Each request then walks that list
 * from the best match and picks faces by their listed properties, without opening a font file.
 */
#include "font_source.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>

namespace pdf {

namespace {

// libharu reads TrueType outlines only: no CFF-flavoured OpenType, no variable fonts.
bool isPlainTrueType(const FcPattern *font)
{
    // FcPatternGetString hands out a pointer into the pattern, so nothing is freed here. The
    // format is compared only after the lookup has matched, since until then the pointer is null.
    FcChar8 *format = nullptr;
    FcBool variable = FcFalse;
    int index = 0;
    // The upper 16 bits of a fontconfig index number a named instance of a variable font, the
    // lower 16 the face in the file: 0x10002 gives 1 after the shift and is refused, while a plain
    // face 2 gives 0.
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           QLatin1String(reinterpret_cast<const char *>(format)) == QLatin1String("TrueType") &&
           !(FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) &&
           FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index >> 16 == 0;
}

class FontconfigSource final : public FontSource
{
public:
    // Takes a reference to the current configuration, which the destructor gives back with
    // FcConfigDestroy.
    FontconfigSource() : _config(FcConfigReference(nullptr)) {}
    ~FontconfigSource() override
    {
        for (FcFontSet *fonts : _sorted) {
            if (fonts) {
                FcFontSetDestroy(fonts);
            }
        }
        if (_config) {
            FcConfigDestroy(_config);
        }
    }
    FontconfigSource(const FontconfigSource &) = delete;
    FontconfigSource &operator=(const FontconfigSource &) = delete;

    QList<FontFile> fontsFor(char32_t character, FontWeight weight) override
    {
        // More than one, because the caller passes over a font that libharu cannot load.
        constexpr qsizetype enough = 3;
        QList<FontFile> found;
        const FcFontSet *fonts = sorted(weight);
        for (int index = 0; fonts && index < fonts->nfont && found.size() < enough; ++index) {
            const FcPattern *font = fonts->fonts[index];
            FcCharSet *characters = nullptr;
            FcChar8 *file = nullptr;
            int face = 0;
            int fontWeight = FC_WEIGHT_REGULAR;
            if (isPlainTrueType(font) &&
                FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
                FcCharSetHasChar(characters, character) &&
                FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetInteger(font, FC_INDEX, 0, &face) == FcResultMatch) {
                // The result is ignored on purpose: a font that states no weight keeps the regular
                // weight set above and so counts as not bold.
                FcPatternGetInteger(font, FC_WEIGHT, 0, &fontWeight);
                found.append({QString::fromUtf8(reinterpret_cast<const char *>(file)), face,
                              fontWeight >= FC_WEIGHT_BOLD});
            }
        }
        return found;
    }

private:
    // Every installed font, sorted once per weight by how well it matches DejaVu Sans, the face
    // these documents have always used beyond the standard fonts.
    const FcFontSet *sorted(FontWeight weight)
    {
        // A reference into the array, so the assignment below is what caches the list for later
        // calls.
        FcFontSet *&fonts = _sorted[weight == FontWeight::Bold ? 1 : 0];
        if (!fonts && _config) {
            const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
                FcPatternCreate(), &FcPatternDestroy);
            FcPatternAddString(pattern.get(), FC_FAMILY,
                               reinterpret_cast<const FcChar8 *>("DejaVu Sans"));
            FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                                weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
            // Fontconfig expects both substitutions before a sort: the first applies the
            // configured rules, the second fills in what the pattern still leaves open.
            FcConfigSubstitute(_config, pattern.get(), FcMatchPattern);
            FcDefaultSubstitute(pattern.get());
            FcResult result = FcResultNoMatch;
            // FcFalse turns trimming off. Trimming drops fonts whose characters earlier ones
            // already cover, and those earlier ones may be of a kind that isPlainTrueType refuses.
            fonts = FcFontSort(_config, pattern.get(), FcFalse, nullptr, &result);
        }
        return fonts;
    }

    FcConfig *_config;
    std::array<FcFontSet *, 2> _sorted{};
};

} // namespace

std::shared_ptr<FontSource> installedFonts()
{
    return std::make_shared<FontconfigSource>();
}

} // namespace pdf
