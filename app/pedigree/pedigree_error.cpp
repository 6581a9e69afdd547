/*
 * Stores the message as UTF-8 too, so what() returns bytes the exception owns.
 */
#include "pedigree_error.h"

PedigreeError::PedigreeError(const QString &message) : _message(message), _utf8(message.toUtf8())
{}
