/*
 * Stores the message as given and as UTF-8, converted once at construction.
 */
#include "pdf_error.h"

namespace pdf {

PdfError::PdfError(const QString &message) : _message(message), _utf8(message.toUtf8())
{}

} // namespace pdf
