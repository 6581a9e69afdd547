#include "embedded_font.h"

#include "pedigree/pdf/haru_document.h"
#include "pedigree/pdf/pdf_error.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>

#include <algorithm>

namespace pdf {

namespace {

// A ToUnicode map may list at most this many codes in one block.
constexpr qsizetype codesPerBlock = 100;

QString hexCode(char16_t code)
{
    return QStringLiteral("<%1>").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

QByteArray unicodeMap(const QList<char16_t> &codes)
{
    QString map = QStringLiteral("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) "
                                 "/Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n"
                                 "/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
                                 "endcodespacerange\n");
    for (qsizetype start = 0; start < codes.size(); start += codesPerBlock) {
        const qsizetype count = std::min(codesPerBlock, codes.size() - start);
        map += QStringLiteral("%1 beginbfchar\n").arg(count);
        for (qsizetype index = start; index < start + count; ++index) {
            map += hexCode(codes[index]) + u' ' + hexCode(codes[index]) + u'\n';
        }
        map += QStringLiteral("endbfchar\n");
    }
    map += QStringLiteral("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return map.toLatin1();
}

// libharu 2.3 puts its encoding CMap (codes to CIDs) where the map to Unicode belongs, which
// readers reject ("Invalid 'begincidrange' operator in ToUnicode CMap"); that object is written
// again as the map from each code drawn to its character.
void writeUnicodeMap(HaruDocument &document, HPDF_Font font, const QList<char16_t> &codes)
{
    const QString action = QStringLiteral("write the character map of a font");
    auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    document.check(HPDF_OK, action);
    if (!map) {
        map = document.checked(
            HPDF_DictStream_New(font->mmgr, static_cast<HPDF_FontAttr>(font->attr)->xref), action);
        document.check(HPDF_Dict_Add(font, "ToUnicode", map), action);
    }
    for (const char *key : {"Type", "CMapName", "CIDSystemInfo", "WMode"}) {
        const HPDF_STATUS removed = HPDF_Dict_RemoveElement(map, key);
        document.check(removed == HPDF_DICT_ITEM_NOT_FOUND ? HPDF_OK : removed, action);
    }
    HPDF_MemStream_FreeData(map->stream);
    document.check(HPDF_Stream_WriteStr(map->stream, unicodeMap(codes).constData()), action);
}

// libharu lists a width and a glyph for every code the font's character map holds: hundreds of
// kilobytes for a Chinese font. Readers need them only for the codes drawn.
void keepDrawnCodesOnly(HaruDocument &document, HPDF_Font font, const QList<char16_t> &codes)
{
    const QString action = QStringLiteral("write the widths of a font");
    const auto *attr = static_cast<HPDF_FontAttr>(font->attr);
    const HPDF_Array widths = document.checked(HPDF_Array_New(font->mmgr), action);
    document.check(HPDF_Dict_Add(attr->descendant_font, "W", widths), action);
    HPDF_Array run = nullptr;
    QByteArray glyphs(2 * (codes.isEmpty() ? 0 : codes.last() + 1), '\0');
    for (qsizetype index = 0; index < codes.size(); ++index) {
        const char16_t code = codes[index];
        if (!run || codes[index - 1] + 1 != code) {
            run = document.checked(HPDF_Array_New(font->mmgr), action);
            document.check(HPDF_Array_AddNumber(widths, code), action);
            document.check(HPDF_Array_Add(widths, run), action);
        }
        document.check(HPDF_Array_AddNumber(run, HPDF_TTFontDef_GetCharWidth(attr->fontdef, code)),
                       action);
        qToBigEndian<quint16>(HPDF_TTFontDef_GetGlyphid(attr->fontdef, code),
                              glyphs.data() + 2 * code);
    }
    if (attr->map_stream) {
        HPDF_MemStream_FreeData(attr->map_stream->stream);
        document.check(HPDF_Stream_Write(attr->map_stream->stream,
                                         reinterpret_cast<const HPDF_BYTE *>(glyphs.constData()),
                                         HPDF_UINT(glyphs.size())),
                       action);
    }
}

// libharu embeds the outlines of the glyphs measured, and of their components only one level
// deep and below glyph 32768; many Chinese, Japanese and Korean glyphs are composites built of
// deeper or higher-numbered parts, which would print half drawn.
void addComponentGlyphs(HPDF_Font font, const QString &path)
{
    const auto *attr =
        static_cast<HPDF_TTFontDefAttr>(static_cast<HPDF_FontAttr>(font->attr)->fontdef->attr);
    QFile file(path);
    const uchar *data = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!data) {
        throw PdfError(QStringLiteral("Could not read the font file \"%1\": %2")
                           .arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    const auto glyphStart = [&](HPDF_UINT16 glyph) -> qint64 {
        const qint64 offset = attr->glyph_tbl.offsets[glyph];
        return attr->glyph_tbl.base_offset +
               (attr->header.index_to_loc_format == 0 ? 2 * offset : offset);
    };
    QList<HPDF_UINT16> pending;
    for (HPDF_UINT16 glyph = 0; glyph < attr->num_glyphs; ++glyph) {
        if (attr->glyph_tbl.flgs[glyph]) {
            pending.append(glyph);
        }
    }
    while (!pending.isEmpty()) {
        const HPDF_UINT16 glyph = pending.takeLast();
        qint64 at = glyphStart(glyph);
        const qint64 end = std::min(size, glyphStart(glyph + 1));
        // A composite glyph has a negative contour count, then its bounding box, then its
        // components: flags, glyph index, two arguments, and an optional transformation.
        if (end - at < 10 || qFromBigEndian<qint16>(data + at) >= 0) {
            continue;
        }
        at += 10;
        quint16 flags = 0;
        do {
            if (end - at < 4) {
                break;
            }
            flags = qFromBigEndian<quint16>(data + at);
            const quint16 component = qFromBigEndian<quint16>(data + at + 2);
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            at += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
            if (component < attr->num_glyphs && !attr->glyph_tbl.flgs[component]) {
                attr->glyph_tbl.flgs[component] = 1;
                pending.append(component);
            }
        } while (flags & 0x0020);
    }
}

} // namespace

void completeEmbeddedFont(HaruDocument &document, HPDF_Font font, const QSet<char16_t> &drawn,
                          const QString &file)
{
    QList<char16_t> codes(drawn.cbegin(), drawn.cend());
    std::sort(codes.begin(), codes.end());
    keepDrawnCodesOnly(document, font, codes);
    writeUnicodeMap(document, font, codes);
    addComponentGlyphs(font, file);
}

} // namespace pdf
