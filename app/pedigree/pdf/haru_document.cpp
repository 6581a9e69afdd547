/*
 * Runs a libharu document whose errors reach the caller as PdfError. The error callback stores
 * what went wrong in a Failure record, and check reads that record after each call, clears it and
 * throws. An error left unchecked would be reported by the next check, under that one's action
 * text.
 */
#include "haru_document.h"

#include "pedigree/pdf/pdf_error.h"

namespace pdf {

namespace {

QString describe(HPDF_STATUS error)
{
    switch (error) {
    case HPDF_FAILD_TO_ALLOC_MEM:
        return QStringLiteral("out of memory");
    case HPDF_TTF_INVALID_FOMAT:
    case HPDF_TTF_INVALID_CMAP:
    case HPDF_TTF_MISSING_TABLE:
    case HPDF_INVALID_FONTDEF_DATA:
        return QStringLiteral("the font file is not a usable TrueType font");
    case HPDF_TTF_CANNOT_EMBEDDING_FONT:
        return QStringLiteral("the font's licence does not allow embedding");
    case HPDF_FILE_OPEN_ERROR:
    case HPDF_FILE_IO_ERROR:
        return QStringLiteral("a file could not be read");
    case HPDF_UNSUPPORTED_JPEG_FORMAT:
    case HPDF_INVALID_JPEG_DATA:
        return QStringLiteral("the image data is not a supported JPEG");
    default:
        return QStringLiteral("the PDF library failed");
    }
}

} // namespace

HaruDocument::HaruDocument() : _failure(std::make_unique<Failure>())
{
    // The record must exist before this call, since its address is handed to libharu for the
    // callback.
    _doc = HPDF_New(&HaruDocument::recordError, _failure.get());
    if (!_doc) {
        throw PdfError(QStringLiteral("Could not start a PDF document: out of memory"));
    }
}

HaruDocument::~HaruDocument()
{
    HPDF_Free(_doc);
}

void HaruDocument::check(HPDF_STATUS status, const QString &action)
{
    if (status == HPDF_OK && _failure->error == HPDF_OK) {
        return;
    }
    // The recorded error wins because it names the cause, while checked passes just a general code
    // for a null object.
    const HPDF_STATUS error = _failure->error != HPDF_OK ? _failure->error : status;
    const HPDF_STATUS detail = _failure->detail;
    *_failure = {};
    // The record and libharu's own error state are both cleared before throwing, so a caller that
    // catches the exception can go on using the document.
    HPDF_ResetError(_doc);
    throw PdfError(QStringLiteral("Could not %1: %2 (error 0x%3, detail %4)")
                       .arg(action, describe(error), QString::number(error, 16).toUpper())
                       .arg(detail));
}

void HaruDocument::recordError(HPDF_STATUS error, HPDF_STATUS detail, void *failure)
{
    auto *recorded = static_cast<Failure *>(failure);
    // Keeps the first error, as later ones may merely follow from it.
    if (recorded->error == HPDF_OK) {
        *recorded = {error, detail};
    }
}

} // namespace pdf
