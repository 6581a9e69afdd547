#pragma once

#include <QString>

// Where a pedigree is saved: "pedigree_", the animal's name, "_", the time in milliseconds since
// 1970 and ".pdf", in `folder`. The name is made safe to use in a file name first.
QString pedigreeFilePath(const QString &folder, const QString &name, qint64 timestamp);

// `name` as part of a file name on Windows and Linux: every character either system refuses
// replaced by "_", trailing dots and spaces removed, a device name of Windows (CON, NUL, COM1 …,
// also before an extension) prefixed with "_", and cut to at most `maxUnits` UTF-16 units and
// `maxBytes` bytes in UTF-8, never inside a character. May be empty.
QString safeFileNamePart(const QString &name, qsizetype maxUnits, qsizetype maxBytes);
