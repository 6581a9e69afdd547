#pragma once

#include "pedigree/pdf/text_style.h"

#include <QList>
#include <QString>

#include <memory>

namespace pdf {

// One face in an installed font file; index picks the face inside a TrueType collection.
struct FontFile
{
    QString path;
    int index = 0;
    bool bold = false; // the face's own letters are bold
};

// Where the writer finds TrueType fonts for characters that the standard fonts lack. The writer
// checks every glyph itself, so a source may offer a font that turns out not to have it.
class FontSource
{
public:
    virtual ~FontSource();

    // Installed TrueType faces that may show character, best first; empty when none may.
    virtual QList<FontFile> fontsFor(char32_t character, FontWeight weight) = 0;
};

// The fonts installed on this system. Each call gives a new source, meant for one document.
std::shared_ptr<FontSource> installedFonts();

} // namespace pdf
