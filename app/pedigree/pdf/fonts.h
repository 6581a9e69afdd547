#pragma once

#include "pedigree/pdf/text_style.h"

#include <QByteArray>
#include <QString>

#include <hpdf.h>

#include <optional>

namespace pdf {

class HaruDocument;

// A font as drawn and measured: its libharu handle, how text is encoded for it, and its vertical
// metrics as fractions of the font size.
struct FontFace
{
    HPDF_Font font = nullptr;
    bool utf8 = false;
    double ascent = 0;
    double descent = 0; // negative: below the baseline
};

// Picks the font for each text run. Runs that the standard encoding can show use Helvetica or
// Helvetica-Bold; any other run is drawn whole in an embedded fallback TrueType font, loaded on
// first need, so a run is never split across two typefaces.
class Fonts
{
public:
    explicit Fonts(HaruDocument &document);

    const FontFace &faceFor(const QString &text, FontWeight weight);
    static QByteArray encode(const FontFace &face, QStringView text);
    static double width(const FontFace &face, QStringView text, double size);

private:
    FontFace &standard(FontWeight weight);
    FontFace &fallback(FontWeight weight);
    FontFace faceOf(HPDF_Font font, bool utf8) const;

    HaruDocument &_document;
    std::optional<FontFace> _standard[2];
    std::optional<FontFace> _fallback[2];
    bool _utf8Enabled = false;
};

} // namespace pdf
