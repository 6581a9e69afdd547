#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The outlined box shared by the kit's fields: its border and, when given, the label that sits
// in a gap of its top border.
class FieldOutline
{
public:
    struct State
    {
        bool focused = false;
        bool failed = false;
        bool enabled = true;
    };

    // Room above the box for the floating label.
    static constexpr int labelRoom = 8;

    static void paint(QPainter *painter, const QRectF &box, const QString &floatingLabel,
                      const State &state);

    // The colour of the label, floating or resting inside the box.
    static QColor labelColor(const State &state);
};
