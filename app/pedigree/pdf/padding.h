/*
 * Declares an element that insets one child by margins, with factories for four separate margins
 * or a single one for all sides.
 */
#pragma once

#include "pedigree/pdf/element.h"

#include <QMarginsF>

namespace pdf {

// Empty space around an element.
class Padding final : public Element
{
public:
    Padding(QMarginsF margins, ElementPtr child);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

private:
    // The constraints left for the child once the margins are taken off, with no limit below zero.
    Constraints inner(const Constraints &constraints) const;

    QMarginsF _margins;
    ElementPtr _child;
};

ElementPtr padding(QMarginsF margins, ElementPtr child);
inline ElementPtr padding(double all, ElementPtr child)
{
    return padding(QMarginsF(all, all, all, all), std::move(child));
}

} // namespace pdf
