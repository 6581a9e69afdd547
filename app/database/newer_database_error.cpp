/*
 * Builds the message once and keeps it as UTF-8, so the pointer from what() stays valid as long as
 * the exception does.
 */
#include "database/newer_database_error.h"

NewerDatabaseError::NewerDatabaseError(QString path, int storedVersion, int knownVersion)
    : _storedVersion(storedVersion), _knownVersion(knownVersion),
      _what(QStringLiteral("%1 was made by a newer version of Kestrova (its schema version is %2; "
                           "this version knows version %3 and older)")
                .arg(path)
                .arg(storedVersion)
                .arg(knownVersion)
                .toUtf8())
{}
