#include "text/search_folding.h"

#include <QChar>

#include <algorithm>
#include <array>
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

// Folds text through Unicode's decompositions: for any text, but a few microseconds a name.
QString foldDecomposing(QStringView text)
{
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

// Below U+0250 (the Latin letters of Europe's languages) a letter folds alike wherever it stands,
// so each is folded once and names written in them are folded by looking their letters up: the
// parent search folds every such name it compares.
constexpr char16_t latinEnd = 0x0250;

const std::array<QString, latinEnd> &latinLetters()
{
    static const std::array<QString, latinEnd> letters = [] {
        std::array<QString, latinEnd> folded;
        for (char16_t letter = 0; letter < latinEnd; ++letter)
            folded[letter] = foldDecomposing(QStringView(&letter, 1));
        return folded;
    }();
    return letters;
}

} // namespace

QString foldForSearch(QStringView text)
{
    if (isAscii(text))
        return text.toString().toLower();
    if (!std::all_of(text.cbegin(), text.cend(),
                     [](QChar unit) { return unit.unicode() < latinEnd; }))
        return foldDecomposing(text);
    const std::array<QString, latinEnd> &letters = latinLetters();
    QString folded;
    folded.reserve(text.size());
    for (const QChar unit : text)
        folded += letters[unit.unicode()];
    return folded;
}

NameSearch::NameSearch(QStringView typed) : text(foldForSearch(typed))
{
    QString lowered = typed.toString().toLower();
    withAccents = text != lowered;
    if (withAccents)
        text = std::move(lowered);
}
