#pragma once

#include "pedigree/pdf/font_source.h"
#include "pedigree/pdf/text_style.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <hpdf.h>

#include <limits>
#include <memory>
#include <vector>

namespace pdf {

class HaruDocument;

// A font as drawn: its libharu handle and how text is encoded for it.
struct FontFace
{
    HPDF_Font font = nullptr;
    // An embedded TrueType font, fed UTF-8; else a standard font, fed code page 1252.
    bool utf8 = false;
    // A normal face standing in for bold: drawn with its outline stroked.
    bool emboldened = false;
};

// A stretch of text in one face. Without a face, its characters are in no installed font and
// each prints as a replacement mark.
struct TextRun
{
    const FontFace *face = nullptr;
    QString text;
    double width = 0; // in units of the font size
};

// Picks the face for each character. Characters that the standard encoding can show use
// Helvetica or Helvetica-Bold, so Latin text keeps one look; each other character takes the first
// installed TrueType font that has it (embedded, loaded on first need). Invisible formatting
// characters take no room.
class Fonts
{
public:
    // The replacement mark's width, in units of the font size.
    static constexpr double replacementWidth = 0.6;

    Fonts(HaruDocument &document, std::shared_ptr<FontSource> source);
    ~Fonts();
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    std::vector<TextRun> runs(QStringView text, FontWeight weight);
    // The width of text, in units of the font size. Measuring stops once the width passes
    // stopAbove, so a long text costs no more than the part of it that can be used.
    double width(QStringView text, FontWeight weight,
                 double stopAbove = std::numeric_limits<double>::infinity());
    // The standard face's ascent and descent (negative) in units of the font size: every line sits
    // on its baseline, whichever faces it holds.
    double ascent(FontWeight weight);
    double descent(FontWeight weight);

    static QByteArray encode(const FontFace &face, QStringView text);
    // Records that text was drawn in face, for the map from the face's codes back to characters.
    void noteDrawn(const FontFace &face, QStringView text);
    // Completes the embedded fonts, once, before the document is written: each gets the outlines
    // its glyphs are built from and the map from its codes to the characters drawn with it, so
    // readers show the glyphs whole and extract and search the text as typed.
    void finish();

private:
    struct Face;
    struct Placement;
    Placement place(char32_t character, FontWeight weight, Face *previous);
    Face &standard(FontWeight weight);
    HPDF_FontDef standardDefinition(FontWeight weight);
    Face *fallbackFor(char32_t character, FontWeight weight);
    HPDF_FontDef fontDefinition(const FontFile &file);
    double advance(Face &face, char32_t character);
    // Calls visit with each character's placement, its text and its width until visit says stop.
    template <typename Visit>
    void forEachCharacter(QStringView text, FontWeight weight, Visit visit);

    HaruDocument &_document;
    std::shared_ptr<FontSource> _source;
    std::unique_ptr<Face> _standard[2];
    std::vector<std::unique_ptr<Face>> _fallbacks[2];
    QSet<char32_t> _missing[2];
    QHash<QString, HPDF_FontDef> _definitions; // by file and face; null when it cannot be used
    QHash<HPDF_FontDef, QString> _files;       // the file each embedded font was read from
    QHash<HPDF_Font, QSet<char16_t>> _drawn;
    bool _utf8Enabled = false;
};

} // namespace pdf
