#pragma once

#include "pedigree/pdf/text_style.h"

#include <QString>

namespace pdf {

// Path of an installed TrueType font with glyphs for text beyond the standard fonts' Latin set
// (DejaVu Sans where it is installed, Arial on Windows), or an empty text when none is found.
// A bold request falls back to the normal face when no bold one is installed.
QString findFallbackFont(FontWeight weight);

} // namespace pdf
