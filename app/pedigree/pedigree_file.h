#pragma once

#include <QByteArray>
#include <QString>

// Writes a finished pedigree document to path, replacing a file there only once every byte
// has been written: a failure leaves neither a partial file nor a changed previous one. Throws
// PedigreeError naming the cause ("No space left on device"). Blocks: call it off the UI thread.
void writePedigreeFile(const QString &path, const QByteArray &bytes);
