#include "pedigree/pedigree_file_name.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString prefix = QStringLiteral("pedigree_");
const QString suffix = QStringLiteral(".pdf");

// Windows opens a path of up to 259 units (MAX_PATH counts the terminating null) without
// long-path support, which neither every Windows installation nor every PDF viewer has.
constexpr qsizetype maxPathLength = 259;
// The longest file name NTFS and the Linux file systems accept: 255 UTF-16 units on Windows,
// 255 bytes on Linux.
constexpr qsizetype maxFileNameLength = 255;

bool isRefused(QChar character)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    return character.category() == QChar::Other_Control || refused.contains(character);
}

void removeTrailingDotsAndSpaces(QString &text)
{
    while (!text.isEmpty() && (text.back() == u'.' || text.back() == u' '))
        text.chop(1);
}

// Windows takes these as devices whatever follows them after a dot ("CON.txt"), and ignores
// spaces before that dot.
bool isDeviceName(const QString &text)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString stem = text.section(u'.', 0, 0);
    removeTrailingDotsAndSpaces(stem);
    return device.match(stem).hasMatch();
}

// The longest start of text that fits in maxUnits UTF-16 units and maxBytes UTF-8 bytes.
QString truncated(const QString &text, qsizetype maxUnits, qsizetype maxBytes)
{
    qsizetype units = 0;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype nextBytes = bytes + text.mid(i, width).toUtf8().size();
        if (units + width > maxUnits || nextBytes > maxBytes)
            break;
        units += width;
        bytes = nextBytes;
        i += width;
    }
    return text.left(units);
}

} // namespace

QString safeFileNamePart(const QString &name, qsizetype maxUnits, qsizetype maxBytes)
{
    QString part = name;
    for (QChar &character : part) {
        if (isRefused(character))
            character = u'_';
    }
    part = truncated(part, maxUnits, maxBytes);
    removeTrailingDotsAndSpaces(part);
    if (isDeviceName(part)) {
        part = truncated(QStringLiteral("_") + part, maxUnits, maxBytes);
        removeTrailingDotsAndSpaces(part);
    }
    return part;
}

QString pedigreeFilePath(const QString &folder, const QString &name, qint64 timestamp)
{
    const QString ending = QStringLiteral("_") + QString::number(timestamp) + suffix;
    const qsizetype fixedLength = prefix.size() + ending.size();
    const qsizetype folderLength = folder.size() + 1;
    // The fixed parts are ASCII: as many bytes as units.
    const qsizetype maxUnits =
        std::min(maxFileNameLength - fixedLength, maxPathLength - folderLength - fixedLength);
    const qsizetype maxBytes = maxFileNameLength - fixedLength;
    return folder + u'/' + prefix + safeFileNamePart(name, maxUnits, maxBytes) + ending;
}
