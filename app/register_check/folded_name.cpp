/*
 * Reduces a name to a form in which spellings that differ only in case or accents come out equal.
 * Plain ASCII names need only lower-casing; others are case folded, decomposed and then copied
 * code point by code point without the marks.
 */
#include "folded_name.h"

#include <QList>

#include <algorithm>

namespace {

bool isAscii(QStringView name)
{
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar unit) { return unit.unicode() < 0x80; });
}

bool isMark(uint code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

QString foldedName(QStringView name)
{
    // Most names of a register are plain ASCII, and the check folds every one of them.
    if (isAscii(name))
        return name.toString().toLower();
    const QString decomposed =
        name.toString().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const uint code : decomposed.toUcs4()) {
        if (isMark(code))
            continue;
        // Case folding has already turned Ł and Ø into ł and ø, so only the small letters are
        // listed.
        switch (code) {
        case U'ł':
            folded.append(u'l');
            break;
        case U'ø':
            folded.append(u'o');
            break;
        case U'ß':
            folded.append(u"ss");
            break;
        default:
            folded.append(QStringView(QChar::fromUcs4(code)));
        }
    }
    return folded;
}
