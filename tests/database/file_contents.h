#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes, or none when it cannot be read (a missing file reads as empty).
QByteArray contentsOf(const QString &path);
// Writes the bytes as the whole file; throws when they cannot all be written, so a fixture that
// did not come about fails the test instead of testing something else.
void writeFile(const QString &path, const QByteArray &contents);
