#include "fonts.h"

#include "pedigree/pdf/fallback_font.h"
#include "pedigree/pdf/haru_document.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/win_ansi.h"

#include <QFile>

namespace pdf {

namespace {

constexpr double glyphUnits = 1000.0;

int slot(FontWeight weight)
{
    return weight == FontWeight::Bold ? 1 : 0;
}

} // namespace

Fonts::Fonts(HaruDocument &document) : _document(document)
{}

const FontFace &Fonts::faceFor(const QString &text, FontWeight weight)
{
    return toWinAnsi(text) ? standard(weight) : fallback(weight);
}

QByteArray Fonts::encode(const FontFace &face, QStringView text)
{
    return face.utf8 ? text.toUtf8() : toWinAnsi(text).value_or(QByteArray());
}

double Fonts::width(const FontFace &face, QStringView text, double size)
{
    const QByteArray bytes = encode(face, text);
    const HPDF_TextWidth measured = HPDF_Font_TextWidth(
        face.font, reinterpret_cast<const HPDF_BYTE *>(bytes.constData()), bytes.size());
    return measured.width * size / glyphUnits;
}

FontFace &Fonts::standard(FontWeight weight)
{
    std::optional<FontFace> &face = _standard[slot(weight)];
    if (!face) {
        const char *name = weight == FontWeight::Bold ? "Helvetica-Bold" : "Helvetica";
        const HPDF_Font font =
            _document.checked(HPDF_GetFont(_document.handle(), name, "WinAnsiEncoding"),
                              QStringLiteral("load the font %1").arg(QLatin1String(name)));
        face = faceOf(font, false);
    }
    return *face;
}

FontFace &Fonts::fallback(FontWeight weight)
{
    std::optional<FontFace> &face = _fallback[slot(weight)];
    if (!face) {
        const QString path = findFallbackFont(weight);
        if (path.isEmpty()) {
            throw PdfError(QStringLiteral(
                "No font for characters outside the Latin set is installed (DejaVu Sans is "
                "looked for)"));
        }
        const QString action = QStringLiteral("load the font file \"%1\"").arg(path);
        if (!_utf8Enabled) {
            // libharu refuses to register its UTF-8 encoder twice.
            _document.check(HPDF_UseUTFEncodings(_document.handle()), action);
            _utf8Enabled = true;
        }
        // Embedded, since a reader cannot be expected to have the font; libharu writes only the
        // glyphs the document uses.
        const char *name = _document.checked(
            HPDF_LoadTTFontFromFile(_document.handle(), QFile::encodeName(path).constData(),
                                    HPDF_TRUE),
            action);
        face = faceOf(_document.checked(HPDF_GetFont(_document.handle(), name, "UTF-8"), action),
                      true);
    }
    return *face;
}

FontFace Fonts::faceOf(HPDF_Font font, bool utf8) const
{
    return {font, utf8, HPDF_Font_GetAscent(font) / glyphUnits,
            HPDF_Font_GetDescent(font) / glyphUnits};
}

} // namespace pdf
