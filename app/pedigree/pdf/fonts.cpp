/*
 * Splits text into characters, chooses a face for each and measures it, loading fonts into the
 * libharu document as they are needed. Both runs and width go through forEachCharacter, so
 * measured and drawn text agree on faces and widths. Faces, refused font files, characters without
 * a font and single widths are all remembered, which keeps repeated measuring cheap. While text is
 * drawn, noteDrawn collects the characters per embedded font, and finish uses that record, so it
 * has to come after the last drawing.
 */
#include "fonts.h"

#include "pedigree/pdf/embedded_font.h"
#include "pedigree/pdf/haru_document.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/win_ansi.h"

#include <QFile>

#include <hpdf_doc.h>
#include <hpdf_fontdef.h>

#include <algorithm>

namespace pdf {

namespace {

// Widths, ascent and descent come from libharu in thousandths of the font size; dividing by this
// gives units of the font size, so 667 becomes 0.667.
constexpr double glyphUnits = 1000.0;

int slot(FontWeight weight)
{
    return weight == FontWeight::Bold ? 1 : 0;
}

const char *standardName(FontWeight weight)
{
    return weight == FontWeight::Bold ? "Helvetica-Bold" : "Helvetica";
}

bool isMark(char32_t character)
{
    const QChar::Category category = QChar::category(character);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// libharu's UTF-8 encoder writes each character as its two-byte code: only the Basic
// Multilingual Plane, without surrogates, can be drawn with it.
bool inTwoByteCodes(char32_t character)
{
    return character <= 0xFFFF && !QChar::isSurrogate(character);
}

} // namespace

// Held through unique_ptr, so the FontFace pointers that runs gives out stay valid when a fallback
// list grows. They last as long as the Fonts object.
struct Fonts::Face
{
    FontFace face;
    HPDF_FontDef definition = nullptr; // an embedded font's; null for a standard font
    QHash<char32_t, double> advances;

    bool has(char32_t character) const
    {
        if (!definition) {
            return inWinAnsi(character);
        }
        // The range test comes first because the cast would cut a larger code to 16 bits and ask
        // for a different character. Glyph 0 is TrueType's "missing glyph", so it counts as not
        // having the character.
        return inTwoByteCodes(character) &&
               HPDF_TTFontDef_GetGlyphid(definition, HPDF_UINT16(character)) != 0;
    }
};

// The face is set for Glyph alone; the other two kinds leave it null.
struct Fonts::Placement
{
    enum Kind
    {
        Glyph,
        Replacement,
        Invisible
    };
    Kind kind = Invisible;
    Face *face = nullptr;
};

Fonts::Fonts(HaruDocument &document, std::shared_ptr<FontSource> source)
    : _document(document), _source(std::move(source))
{}

Fonts::~Fonts() = default;

// Walks by code point, not by QChar: a surrogate pair is visited once with a piece of length 2,
// while a surrogate without its partner is visited by itself with length 1.
template <typename Visit>
void Fonts::forEachCharacter(QStringView text, FontWeight weight, Visit visit)
{
    Placement previous{Placement::Invisible, nullptr};
    for (qsizetype index = 0; index < text.size();) {
        char32_t character = text[index].unicode();
        qsizetype length = 1;
        if (text[index].isHighSurrogate() && index + 1 < text.size() &&
            text[index + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[index], text[index + 1]);
            length = 2;
        }
        // A mark on a character that no font has belongs to that character's replacement mark.
        const Placement placement = isMark(character) && previous.kind == Placement::Replacement
                                        ? Placement{Placement::Invisible, nullptr}
                                        : place(character, weight, previous.face);
        double width = 0;
        if (placement.kind == Placement::Glyph) {
            width = advance(*placement.face, character);
        } else if (placement.kind == Placement::Replacement) {
            width = replacementWidth;
        }
        if (!visit(placement, text.sliced(index, length), width)) {
            return;
        }
        // Invisible characters do not replace the previous placement. A joiner between a letter
        // and its mark therefore does not part them, and a second mark after a replaced letter is
        // swallowed like the first.
        if (placement.kind != Placement::Invisible) {
            previous = placement;
        }
        index += length;
    }
}

// The order of the tests matters. Formatting characters go first because code page 1252 has a code
// for the soft hyphen, which would otherwise be drawn. Marks come before the general choice, which
// looks at the character alone and could put a mark in another face than its letter.
Fonts::Placement Fonts::place(char32_t character, FontWeight weight, Face *previous)
{
    // Formatting characters (a soft hyphen, a zero-width joiner, a direction mark) are not seen.
    if (QChar::category(character) == QChar::Other_Format) {
        return {Placement::Invisible, nullptr};
    }
    // A combining mark stays with the face of its letter when that face has it.
    if (previous && isMark(character) && previous->has(character)) {
        return {Placement::Glyph, previous};
    }
    if (inWinAnsi(character)) {
        return {Placement::Glyph, &standard(weight)};
    }
    if (Face *fallback = fallbackFor(character, weight)) {
        return {Placement::Glyph, fallback};
    }
    return {Placement::Replacement, nullptr};
}

// Joins neighbours that share a face. Characters without a font have a null face and join each
// other too: two in a row make one run of width 1.2. Invisible characters are left out of the text
// and do not break a run.
std::vector<TextRun> Fonts::runs(QStringView text, FontWeight weight)
{
    std::vector<TextRun> runs;
    forEachCharacter(text, weight,
                     [&](const Placement &placement, QStringView piece, double width) {
                         if (placement.kind == Placement::Invisible) {
                             return true;
                         }
                         const FontFace *face = placement.face ? &placement.face->face : nullptr;
                         if (runs.empty() || runs.back().face != face) {
                             runs.push_back({face, {}, 0});
                         }
                         runs.back().text += piece;
                         runs.back().width += width;
                         return true;
                     });
    return runs;
}

// A result above stopAbove tells only that the text is too wide, not how wide it is: with a limit
// of 2 and characters of 0.9, measuring ends after the third at 2.7. A text that exactly meets the
// limit is measured to its end.
double Fonts::width(QStringView text, FontWeight weight, double stopAbove)
{
    double width = 0;
    forEachCharacter(text, weight, [&](const Placement &, QStringView, double advance) {
        width += advance;
        return width <= stopAbove;
    });
    return width;
}

double Fonts::ascent(FontWeight weight)
{
    return standardDefinition(weight)->ascent / glyphUnits;
}

double Fonts::descent(FontWeight weight)
{
    return standardDefinition(weight)->descent / glyphUnits;
}

// Text that code page 1252 cannot hold gives empty bytes for a standard face, so pass only text
// that was placed in this face.
QByteArray Fonts::encode(const FontFace &face, QStringView text)
{
    return face.utf8 ? text.toUtf8() : toWinAnsi(text).value_or(QByteArray());
}

void Fonts::noteDrawn(const FontFace &face, QStringView text)
{
    if (face.utf8) {
        // Keyed by the libharu font, so faces of both weights that share one font add to the same
        // set. Single UTF-16 units are enough, as fallback faces are never given characters beyond
        // 0xFFFF.
        QSet<char16_t> &drawn = _drawn[face.font];
        for (const QChar character : text) {
            drawn.insert(character.unicode());
        }
    }
}

void Fonts::finish()
{
    // The same font file can serve as fallback for both weights and then has one libharu font
    // behind two faces; the set keeps it from being completed twice. A font that was measured but
    // never drawn gets an empty character set.
    QSet<HPDF_Font> embedded;
    for (const std::vector<std::unique_ptr<Face>> &fallbacks : _fallbacks) {
        for (const std::unique_ptr<Face> &face : fallbacks) {
            if (!embedded.contains(face->face.font)) {
                embedded.insert(face->face.font);
                completeEmbeddedFont(_document, face->face.font, _drawn.value(face->face.font),
                                     _files.value(face->definition));
            }
        }
    }
}

HPDF_FontDef Fonts::standardDefinition(FontWeight weight)
{
    // The definition alone, so a line without Latin text adds no unused font to the document.
    const char *name = standardName(weight);
    return _document.checked(HPDF_GetFontDef(_document.handle(), name),
                             QStringLiteral("load the font %1").arg(QLatin1String(name)));
}

Fonts::Face &Fonts::standard(FontWeight weight)
{
    std::unique_ptr<Face> &face = _standard[slot(weight)];
    if (!face) {
        const char *name = standardName(weight);
        const HPDF_Font font =
            _document.checked(HPDF_GetFont(_document.handle(), name, "WinAnsiEncoding"),
                              QStringLiteral("load the font %1").arg(QLatin1String(name)));
        // The null definition marks the face as a standard one, which makes has ask the WinAnsi
        // table.
        face = std::make_unique<Face>(Face{{font, false, false}, nullptr, {}});
    }
    return *face;
}

// Asks the faces already loaded for this weight first, in the order they were loaded, so a text
// keeps to few fonts. Only then does it go to the source, and a character that no offered font has
// is noted in the missing set, so the source is not asked for it again.
Fonts::Face *Fonts::fallbackFor(char32_t character, FontWeight weight)
{
    std::vector<std::unique_ptr<Face>> &fallbacks = _fallbacks[slot(weight)];
    for (const std::unique_ptr<Face> &face : fallbacks) {
        if (face->has(character)) {
            return face.get();
        }
    }
    QSet<char32_t> &missing = _missing[slot(weight)];
    if (!inTwoByteCodes(character) || missing.contains(character)) {
        return nullptr;
    }
    for (const FontFile &file : _source->fontsFor(character, weight)) {
        const HPDF_FontDef definition = fontDefinition(file);
        // A face already in the list was asked in the loop above and lacks the character, so
        // loading it again could not help.
        if (!definition || std::any_of(fallbacks.cbegin(), fallbacks.cend(), [&](const auto &face) {
                return face->definition == definition;
            })) {
            continue;
        }
        // Tested for the character while it has just a definition; the font is created in the
        // document only once it is known to be of use.
        Face candidate{{nullptr, true, weight == FontWeight::Bold && !file.bold}, definition, {}};
        if (!candidate.has(character)) {
            continue;
        }
        const QString action = QStringLiteral("load the font file \"%1\"").arg(file.path);
        candidate.face.font = _document.checked(
            HPDF_GetFont(_document.handle(), definition->base_font, "UTF-8"), action);
        fallbacks.push_back(std::make_unique<Face>(std::move(candidate)));
        return fallbacks.back().get();
    }
    missing.insert(character);
    return nullptr;
}

// Loads each face of a file at most once. A failure is stored as null under the same key, such as
// "a.ttc#2", so an unreadable font is not opened again for the next character.
HPDF_FontDef Fonts::fontDefinition(const FontFile &file)
{
    const QString key = QStringLiteral("%1#%2").arg(file.path).arg(file.index);
    if (const auto found = _definitions.constFind(key); found != _definitions.cend()) {
        return *found;
    }
    HPDF_FontDef definition = nullptr;
    try {
        const QString action = QStringLiteral("load the font file \"%1\"").arg(file.path);
        if (!_utf8Enabled) {
            // libharu refuses to register its UTF-8 encoder twice.
            _document.check(HPDF_UseUTFEncodings(_document.handle()), action);
            // Set after the check, so a failed attempt is repeated with the next font.
            _utf8Enabled = true;
        }
        // Embedded, since a reader cannot be expected to have the font; libharu writes only the
        // outlines of the glyphs the document measures.
        const QByteArray path = QFile::encodeName(file.path);
        const char *name = _document.checked(
            file.path.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive)
                ? HPDF_LoadTTFontFromFile2(_document.handle(), path.constData(),
                                           HPDF_UINT(file.index), HPDF_TRUE)
                : HPDF_LoadTTFontFromFile(_document.handle(), path.constData(), HPDF_TRUE),
            action);
        definition = _document.checked(HPDF_GetFontDef(_document.handle(), name), action);
        // Kept for finish, which passes the path on when it completes the font.
        _files.insert(definition, file.path);
    } catch (const PdfError &) {
        // A font that libharu cannot read is passed over; the next one may serve.
    }
    _definitions.insert(key, definition);
    return definition;
}

double Fonts::advance(Face &face, char32_t character)
{
    if (const auto found = face.advances.constFind(character); found != face.advances.cend()) {
        return *found;
    }
    const QByteArray bytes = encode(face.face, QString::fromUcs4(&character, 1));
    const HPDF_TextWidth measured = HPDF_Font_TextWidth(
        face.face.font, reinterpret_cast<const HPDF_BYTE *>(bytes.constData()), bytes.size());
    // HPDF_Font_TextWidth returns no status, so this call is what turns an error recorded during
    // measuring into an exception.
    _document.check(HPDF_OK, QStringLiteral("measure text"));
    const double width = measured.width / glyphUnits;
    face.advances.insert(character, width);
    return width;
}

} // namespace pdf
