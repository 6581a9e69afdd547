/*
 * Builds each name from one to four pieces of the script, drawn with repeats from a generator
 * seeded by the caller, so the same arguments give the same names on every run.
 */
#include "generated_names.h"

#include <QRandomGenerator>

namespace {

QList<QString> piecesOf(QStringView script)
{
    QList<QString> pieces;
    for (const QStringView piece : script.split(u' ', Qt::SkipEmptyParts))
        pieces.append(piece.toString());
    return pieces;
}

} // namespace

QList<QString> generatedNames(QStringView script, int count, quint32 seed)
{
    const QList<QString> pieces = piecesOf(script);
    QRandomGenerator random(seed);
    QList<QString> names;
    names.reserve(count);
    for (int index = 0; index < count; ++index) {
        QString name;
        const int length = 1 + random.bounded(4);
        for (int piece = 0; piece < length; ++piece) {
            // The script must hold at least one piece, or there is nothing to draw from.
            name += pieces[random.bounded(int(pieces.size()))];
            if (random.bounded(4) == 0)
                name += u' ';
        }
        // About one name in three ends in a number from 0 to 19.
        if (random.bounded(3) == 0)
            name += QString::number(random.bounded(20));
        names.append(name);
    }
    return names;
}
