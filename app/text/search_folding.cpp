#include "text/search_folding.h"

#include <QChar>

#include <algorithm>
#include <utility>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar unit) { return unit.unicode() < 0x80; });
}

// The accents of the Latin, Greek and Cyrillic letters once decomposed.
bool isDroppedMark(QChar unit)
{
    return unit.unicode() >= 0x0300 && unit.unicode() <= 0x036f;
}

// Letters that no decomposition splits, lower-cased already.
QStringView spelledWithout(QChar letter)
{
    switch (letter.unicode()) {
    case u'ł':
        return u"l";
    case u'ø':
        return u"o";
    case u'đ':
        return u"d";
    case u'ß':
        return u"ss";
    case u'æ':
        return u"ae";
    case u'œ':
        return u"oe";
    default:
        return {};
    }
}

} // namespace

QString foldForSearch(QStringView text)
{
    if (isAscii(text))
        return text.toString().toLower();
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar unit : decomposed) {
        if (isDroppedMark(unit))
            continue;
        if (const QStringView spelled = spelledWithout(unit); !spelled.isEmpty())
            folded += spelled;
        else
            folded += unit;
    }
    // Marks that stayed combine with their letters again, so that a name and a typed text
    // compare alike however they were composed; some compatibility forms are upper case.
    return folded.normalized(QString::NormalizationForm_C).toLower();
}

NameSearch::NameSearch(QStringView typed) : text(foldForSearch(typed))
{
    QString lowered = typed.toString().toLower();
    withAccents = text != lowered;
    if (withAccents)
        text = std::move(lowered);
}
