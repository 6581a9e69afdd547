#pragma once

#include <QSet>
#include <QString>

#include <hpdf.h>

namespace pdf {

class HaruDocument;

// Completes an embedded TrueType font as libharu 2.3 writes it (Type 0, Identity-H, its codes the
// characters' UTF-16 values), once the document's text is drawn: the map from codes back to the
// characters that readers use to extract and search text, widths and glyphs for the codes drawn
// only, and the outlines that its composite glyphs are built from. font was read from file.
void completeEmbeddedFont(HaruDocument &document, HPDF_Font font, const QSet<char16_t> &drawn,
                          const QString &file);

} // namespace pdf
